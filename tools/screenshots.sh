#!/usr/bin/env bash
# Starts the program on a fresh database under a virtual display, logs in as
# admin and saves pictures: the main window, the payroll window with a month,
# the card entry, and the previews of the salary sheet and the pay slips.
# Needs a built program (scripts/run.sh or test.sh) and xvfb, xdotool and
# ImageMagick's import. Usage:
#   bash tools/screenshots.sh [OUTPUT_FOLDER]     (default: /tmp/calvento-shots)
#   bash tools/screenshots.sh --manual [FOLDER]   the user manual's pictures
#                                                 (default: manual/images)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${CALVENTO_BUILD_DIR:-$ROOT/build}"
MANUAL=0
if [[ "${1:-}" == --manual ]]; then
  MANUAL=1
  shift
  set -- "${1:-$ROOT/manual/images}"
fi
OUT="${1:-/tmp/calvento-shots}"
for tool in xvfb-run xdotool import sqlite3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
mkdir -p "$OUT"

# A program folder of its own with a fresh database and a few employees and
# one salary month.
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp -r "$BUILD/bin/calvento" "$BUILD/bin/libcalvento_charts.so" "$BUILD/bin/calventoweb" "$BUILD/bin/start.html" "$BUILD"/bin/*.frf "$WORK/"
cp "$BUILD/share/HRMS.mdb" "$WORK/HRMS.mdb"
MONTH="$(date +%Y-%m)"
sqlite3 "$WORK/HRMS.mdb" <<SQL
INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '总部'), ('0101', '财务科'), ('02', '工厂');
INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, sTitle, sIDCard, sBankNo, iflag) VALUES
  (1, 'A001', '张三', '0101', '财务科', '男', '科长', '110101198001011234', '6222020200112233445', 2),
  (2, 'A002', '李四', '01', '总部', '女', '经理', '31010419850615002X', '6222020200112233446', 2),
  (3, 'B001', '欧阳修文', '02', '工厂', '男', '工人', '440305199012120011', '6222020200112233447', 2);
INSERT INTO stsysuit (iSuitNo, sSuitName, iflag) VALUES (1, '工资', 1);
INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, iflag, sFormula, sFormulaText) VALUES
  (10, 1, '基本工资', 0, 1, ':g10@', '基本工资'), (11, 1, '奖金', 0, 1, ':g11@', '奖金'),
  (12, 1, '实发工资', 0, 1, ':g10@ +:g11@', '基本工资 +奖金');
UPDATE sthrmsSerial SET iValue = 12 WHERE iTypeId = 7 AND iValue < 12;
INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (1, 1, 0), (2, 1, 0), (3, 1, 0);
INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, iSalaryItemNo) VALUES
  (1, 1, '$MONTH', '基本工资', ':g10@', 10), (1, 1, '$MONTH', '奖金', ':g11@', 11),
  (1, 1, '$MONTH', '实发工资', ':g10@ +:g11@', 12);
INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal, fItem1, fItem2, fItem3) VALUES
  (1, '$MONTH', 1, 1, 3200, 3000, 200, 3200), (2, '$MONTH', 1, 1, 2600.5, 2500.5, 100, 2600.5),
  (3, '$MONTH', 1, 1, 1000, 1000, 0, 1000);
SQL

export HOME="$WORK/home" OUT WORK
mkdir -p "$HOME"
if ((MANUAL)); then
  xvfb-run -a -s "-screen 0 1366x768x24" bash "$ROOT/tools/manual_pictures.sh"
  echo "pictures in $OUT"
  exit 0
fi
# Without a window manager the main window opens at 800x600 in the top-left
# corner, the login dialog centred on the screen; the clicks below are made
# for that layout.
xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
  set -u
  shot() { sleep "$2"; import -window root "$OUT/$1.png"; echo "saved $OUT/$1.png"; }
  "$WORK/calvento" >"$OUT/program.log" 2>&1 &
  app=$!
  shot login 4
  xdotool mousemove 703 422 click 1; sleep 0.3        # the user name box
  xdotool type --delay 40 admin                       # empty password
  xdotool mousemove 745 510 click 1                   # 登录
  shot main 4
  # The work reminders open over it at login: clicked into, closed with Esc.
  xdotool mousemove 400 300 click 1; sleep 0.3
  xdotool key Escape; sleep 0.5
  # The resource tree: 工资管理 > 工资管理 chosen and opened with Enter.
  xdotool mousemove 112 337 click 1; sleep 0.3
  xdotool key Return
  shot payroll-opened 4
  # The payroll window over the main one: the department 总部 clicked shows
  # its months and sets, 查看工资 lists the month.
  xdotool mousemove 64 73 click 1; sleep 1
  xdotool mousemove 552 73 click 1
  shot payroll 3
  # The first employee chosen, the card entry opened with Ctrl+K.
  xdotool mousemove 420 116 click 1; sleep 0.5
  xdotool key ctrl+k
  shot card 4
  xdotool mousemove 678 474 click 1; sleep 1          # 关闭 of the card entry
  # The printed salary sheet and pay slips: each print from the menu 打印P
  # confirms the print settings with Enter; the preview shows the page width.
  preview() {
    xdotool mousemove 399 11 click 1; sleep 1
    xdotool mousemove 452 "$1" click 1; sleep 3
    xdotool key Return; sleep 5
    xdotool mousemove 146 17 click 1                  # 页宽
    shot "$2" 2
    xdotool mousemove 640 17 click 1; sleep 1         # 关闭
  }
  preview 34 salary-sheet                             # 1、工资单(表格)
  preview 56 pay-slips                                # 2、工资条(表格自动换行)
  kill "$app" 2>/dev/null || true
'
echo "pictures in $OUT"

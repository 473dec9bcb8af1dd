#!/usr/bin/env bash
# The pictures of the user manual (manual/images). Run by
#   bash tools/screenshots.sh --manual [OUTPUT_FOLDER]
# which prepares the program folder ($WORK, with the sample data of
# screenshots.sh) and calls this script inside its virtual display. Each
# picture is one window of the program, not the whole screen. Modules are
# opened by typing ">" and their code into the main window's address box;
# a window once taken is closed (a dialog) or unmapped, so the main window
# is free again.
set -u
OUT="${OUT:?}" WORK="${WORK:?}"

# More departments and employees than the common sample, under
# the department codes the program gives (two digits per level under "00").
sqlite3 "$WORK/HRMS.mdb" <<SQL
INSERT INTO sthrDept (sDeptNo, sDept, iDeptEmCount, sMgr, sMoneySource) VALUES
  ('0001', '行政部', 10, '王芳', '自筹'), ('000101', '人事科', 5, '刘洋', '自筹'),
  ('000102', '财务科', 5, '陈静', '自筹'), ('0002', '生产部', 80, '赵强', '自筹'),
  ('000201', '一车间', 40, '孙伟', '自筹'), ('000202', '二车间', 40, '周杰', '自筹');
INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, sTitle, sIDCard, sBankNo, iflag) VALUES
  (11, '000011', '王芳', '0001', '行政部', '女', '部长', '110101197803150021', '6222020200112233451', 2),
  (12, '000012', '刘洋', '000101', '人事科', '男', '科长', '110101198205060031', '6222020200112233452', 2),
  (13, '000013', '陈静', '000102', '财务科', '女', '会计', '110101198807080042', '6222020200112233453', 2),
  (14, '000014', '赵强', '0002', '生产部', '男', '部长', '110101197512120051', '6222020200112233454', 2),
  (15, '000015', '孙伟', '000201', '一车间', '男', '主任', '110101198011110061', '6222020200112233455', 2),
  (16, '000016', '周杰', '000202', '二车间', '男', '主任', '110101198303030071', '6222020200112233456', 2),
  (17, '000017', '吴敏', '000201', '一车间', '女', '工人', '110101199502020082', '6222020200112233457', 2),
  (18, '000018', '郑浩', '000202', '二车间', '男', '工人', '110101199609090091', '6222020200112233458', 3);
SQL

visible_windows() { xdotool search --onlyvisible --name '.*' 2>/dev/null | sort -u; }

# The largest window that appeared since the list in $1.
newest_window() {
  local before="$1" id best="" area bestarea=0 w h
  for id in $(comm -13 <(echo "$before") <(visible_windows)); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    w=$WIDTH h=$HEIGHT area=$((w * h))
    if ((area > bestarea)); then best=$id bestarea=$area; fi
  done
  echo "$best"
}

# Saves window $2 as $OUT/$1.png.
take() {
  if [[ -z "$2" ]]; then echo "no window for $1" >&2; return; fi
  import -window "$2" -strip "$OUT/$1.png" && echo "saved $OUT/$1.png"
}

# Opens module $2 through the address box, waits $3 seconds and saves its
# window as $1; the window is then unmapped (it stays open).
module_picture() {
  local before
  before="$(visible_windows)"
  xdotool mousemove 365 88 click 1; sleep 0.3
  xdotool key ctrl+a; xdotool type --delay 40 ">$2"; sleep 0.3
  # "浏览网站" runs the box; Return could also reach the box's completion
  # list when it shows.
  xdotool mousemove 500 88 click 1
  sleep "$3"
  LAST="$(newest_window "$before")"
  take "$1" "$LAST"
}
# Escape closes a dialog (a modal one would block the main window); any
# other window is unmapped.
hide() {
  [[ -n "$1" ]] || return 0
  xdotool mousemove --window "$1" 5 5 key Escape; sleep 0.5
  xdotool windowunmap "$1" 2>/dev/null; sleep 0.5
}
# A click at x y inside window $1.
click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep "${4:-1}"; }

"$WORK/calvento" >"$WORK/program.log" 2>&1 &
app=$!
sleep 4
take login "$(visible_windows | tail -1)"
xdotool mousemove 703 422 click 1; sleep 0.3        # the user name box
xdotool type --delay 40 admin                       # empty password
before="$(visible_windows)"
xdotool mousemove 745 510 click 1                   # 登录
sleep 5
# The reminders open over the main window at login.
reminders="$(newest_window "$before")"
take reminders "$reminders"
hide "$reminders"
main="$(xdotool search --onlyvisible --name '^Calvento' | head -1)"
take main "$main"

module_picture departments-empty 0106 3
click_in "$LAST" 65 65                              # 行政部
take departments "$LAST"; hide "$LAST"

module_picture employees-empty 0101 4
click_in "$LAST" 80 361 2                           # 全体员工
take employees "$LAST"
browser="$LAST" before="$(visible_windows)"
click_in "$browser" 287 20 3                        # 新增
record="$(newest_window "$before")"
take employee-record "$record"; hide "$record"; hide "$browser"

module_picture transfers-empty 0102 3
click_in "$LAST" 80 223 2                           # 全部员工
take transfers "$LAST"; hide "$LAST"

module_picture account-sets-empty 0202 3
click_in "$LAST" 60 74 2                            # the set 工资
take account-sets "$LAST"; hide "$LAST"

module_picture payroll-empty 0201 4
click_in "$LAST" 64 152 2                           # 总部: its months
click_in "$LAST" 550 71 3                           # 查看工资
take payroll "$LAST"; hide "$LAST"

module_picture piecework 0204 3; hide "$LAST"
module_picture employee-import 0108 3; hide "$LAST"
module_picture insurance 0301 3; hide "$LAST"
module_picture users 1001 3; hide "$LAST"
module_picture rights 1002 3; hide "$LAST"
module_picture database-tools 1004 5; hide "$LAST"
rm -f "$OUT"/*-empty.png
kill "$app" 2>/dev/null || true
grep -v XDG_RUNTIME_DIR "$WORK/program.log" >&2 || true

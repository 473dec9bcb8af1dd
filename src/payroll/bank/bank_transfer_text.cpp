/*
 * Turns net pay rows into the lines of a bank transfer text in one of four fixed layouts.
 * bankTransferLines picks the layout, turns each Total into whole fen through netPayInFen and
 * builds each line with a helper that pads its fields to fixed widths. Two layouts also count the
 * rows and sum the fen, one for a closing line and one for a header block. The Shanghai CCB layout
 * keeps six empty lines after its note and writes the block over them once the count and sum are
 * known.
 */
#include "payroll/bank/bank_transfer_text.h"

#include "platform/text/gbk.h"
#include "platform/text/number_format.h"

namespace payroll {

namespace {

// Each instruction line tells the user to delete it before handing the file to the bank.
const QString kHongkouIcbcNote = QStringLiteral(
    "银行卡号          实发工资(共7位不足补零，工资与银行卡号空1格，无小数点)  此格式用于上海虹口区工商银行 "
    "此处说明在使用时直接删除即可");
const QString kPudongBocNote = QStringLiteral(
    "银行卡号          实发工资(右对齐，千位与银行卡号空4格，无小数点)  此格式用于上海浦东新区中国银行 "
    "此处说明在使用时直接删除即可");
const QString kShanghaiCcbNote = QStringLiteral(
    "银行卡号          实发工资(个人帐号19位,括号内为实发金额9位,后跟9个0一个3)  此格式用于中国建设银行 "
    "此处说明在使用时直接删除即可");

constexpr int kCcbRowsStart = 7; // the instruction line, then the header block's lines 1 to 6

QString number(qint64 value)
{
    return QString::number(value);
}

// At least `digits` digits, zero-filled on the left; a minus sign goes in front and is not counted.
QString zeroFilled(qint64 value, int digits)
{
    // The digits are padded without their sign, so a negative amount keeps its width plus the
    // sign: -5 with 7 digits gives "-0000005".
    const QString magnitude = QString::number(value).remove(u'-');
    const QString filled = platform::padLeftToWidth(magnitude, digits, u'0');
    return value < 0 ? QLatin1Char('-') + filled : filled;
}

QString hongkouIcbcLine(const BankTransferRow &row, qint64 fen)
{
    return row.BankNo + QLatin1Char(' ') + zeroFilled(fen, 7);
}

QString pudongBocLine(const BankTransferRow &row, qint64 fen)
{
    // There is no separator, because the padding fills the space: 12345 fen becomes five blanks
    // and then 12345 after the bank number.
    return row.BankNo + platform::padLeftToWidth(number(fen), 10);
}

QString zhuzhouIcbcLine(const BankTransferRow &row, qint64 fen)
{
    return QString(4, u' ') + platform::padLeftToWidth(row.EmplyNo, 5) + platform::padRightToWidth(row.Name, 8)
        + platform::padLeftToWidth(number(fen), 6) + QString(30, u' ');
}

QString shanghaiCcbLine(const BankTransferRow &row, qint64 fen)
{
    return row.BankNo + zeroFilled(fen, 9) + QStringLiteral("0000000003");
}

QStringList ccbHeaderBlock(qint64 count, qint64 sum)
{
    return {QString(),
            QStringLiteral("中国建设银行") + QString(19, u'='),
            zeroFilled(count, 6) + QString(25, u'='),
            zeroFilled(sum, 12) + QString(19, u'='),
            QString(16, u'=') + QString(15, u'*'),
            QString()};
}

} // namespace

qint64 netPayInFen(double total)
{
    // Rounding happens in the text formatting and not in double arithmetic: 12.5 is written
    // "12.50" and read back as 1250 fen.
    QString text = platform::formatFloat(QStringLiteral("0.00"), total);
    text.remove(u'.');
    return text.toLongLong();
}

QStringList bankTransferLines(int layout, const QList<BankTransferRow> &rows)
{
    QStringList lines;
    qint64 sum = 0;
    const qint64 count = rows.size();
    switch (layout) {
    case BankLayout::HongkouIcbc:
        lines.append(kHongkouIcbcNote);
        for (const BankTransferRow &row : rows)
            lines.append(hongkouIcbcLine(row, netPayInFen(row.Total)));
        break;
    case BankLayout::PudongBoc:
        lines.append(kPudongBocNote);
        for (const BankTransferRow &row : rows)
            lines.append(pudongBocLine(row, netPayInFen(row.Total)));
        break;
    case BankLayout::ZhuzhouIcbc:
        for (const BankTransferRow &row : rows) {
            const qint64 fen = netPayInFen(row.Total);
            lines.append(zhuzhouIcbcLine(row, fen));
            sum += fen;
        }
        // This is the closing line of the ZhuzhouIcbc layout, with the row count in 9 places and
        // the fen sum in 14. With no rows it still shows 0 and 0.
        lines.append(platform::padLeftToWidth(number(count), 9) + platform::padLeftToWidth(number(sum), 14));
        break;
    case BankLayout::ShanghaiCcb:
        lines.append(kShanghaiCcbNote);
        // These are placeholders, so that the employee lines start at index kCcbRowsStart. Indexes
        // 1 to 6 are overwritten below by the six lines of ccbHeaderBlock.
        for (int k = 1; k < kCcbRowsStart; ++k)
            lines.append(QString());
        for (const BankTransferRow &row : rows) {
            const qint64 fen = netPayInFen(row.Total);
            lines.append(shanghaiCcbLine(row, fen));
            sum += fen;
        }
        // Count and sum are known only now: the block goes over lines 1 to 6.
        {
            const QStringList block = ccbHeaderBlock(count, sum);
            for (int k = 0; k < block.size(); ++k)
                lines[1 + k] = block.at(k);
        }
        break;
    default:
        break;
    }
    return lines;
}

} // namespace payroll

#pragma once

#include "platform/outcome.h"
#include "platform/text/number_format.h"

#include <QString>
#include <stdexcept>

// Values shared by the time-wage windows: the number mask, the reading of a
// typed number and the database messages.
namespace timewage {

// The mask of time-wage prices and amounts: the setting "tSPPoint", or
// "0.0000" when it is missing or empty.
QString timeWageMask();

// A typed text that is no number.
using NumberConversionError = platform::NumberTextError;

// The number a box holds (blanks around it allowed), for storing under the
// name `item`. Throws NumberConversionError for anything else, the empty text
// included, and platform::NumberRangeError for a number beyond a double.
double readNumber(const QString &text, const QString &item);

// The items as the time-wage windows name them.
inline const QString TimeItem = QStringLiteral("时间");
inline const QString PriceItem = QStringLiteral("计时单价");
inline const QString WageItem = QStringLiteral("计时工资");

// The boxes of the windows' database failures (caption "错误", OK).
platform::Notice openFailed(bool beep);
platform::Notice saveFailed(bool beep);
platform::Notice accessFailed(bool beep);

} // namespace timewage

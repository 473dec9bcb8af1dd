#pragma once

#include "platform/outcome.h"

#include <QString>
#include <stdexcept>

// Values shared by the time-wage windows: the number mask, the reading of a
// typed number and the database messages.
namespace timewage {

// The mask of time-wage prices and amounts: the setting "tSPPoint", or
// "0.0000" when it is missing or empty.
QString timeWageMask();

// A typed text that is no number, in the words of the old conversion error.
class NumberConversionError : public std::invalid_argument {
public:
    explicit NumberConversionError(const QString &text);
};

// The number a box holds (blanks around it allowed). Throws
// NumberConversionError for anything else, the empty text included.
long double readNumber(const QString &text);

// The boxes of the windows' database failures (caption "错误", OK).
platform::Notice openFailed(bool beep);
platform::Notice saveFailed(bool beep);
platform::Notice accessFailed(bool beep);

} // namespace timewage

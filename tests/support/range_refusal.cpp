#include "support/range_refusal.h"

#include "platform/text/number_format.h"

namespace testing_support {

QString rangeRefusal(const std::function<void()> &store)
{
    try {
        store();
    } catch (const platform::NumberRangeError &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("stored");
}

} // namespace testing_support

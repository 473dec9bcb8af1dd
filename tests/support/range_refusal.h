#pragma once

#include <QString>
#include <functional>

namespace testing_support {

// The text of the platform::NumberRangeError that `store` throws ("数值超出范围：" and
// the item), or "stored" when it throws none.
QString rangeRefusal(const std::function<void()> &store);

} // namespace testing_support

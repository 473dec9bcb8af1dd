#pragma once

#include <initializer_list>

class QWidget;

namespace platform {

// Puts the widgets into the Tab order one after another, in the order given
// (widgets made in another order than the layout shows them).
void setTabChain(std::initializer_list<QWidget *> widgets);

} // namespace platform

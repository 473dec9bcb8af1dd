#include "platform/widgets/list_grid_lines.h"

#include <QTreeView>

namespace platform {

void setListGridLines(QTreeView *list, bool on)
{
    list->setStyleSheet(on ? QStringLiteral("QTreeView::item { border-right: 1px solid #c0c0c0; "
                                            "border-bottom: 1px solid #c0c0c0; }")
                           : QString());
}

} // namespace platform

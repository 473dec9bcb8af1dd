#include "core/datamodule/common_images.h"

#include "platform/ui/icon_theme.h"
#include "platform/ui/image_list.h"

namespace {
const QColor kMan(0x2f, 0x6f, 0xb0);
const QColor kWoman(0xc0, 0x3a, 0x78);
} // namespace

const QList<CommonImage> &commonImages()
{
    // Several windows share a number with different meanings (0 is a column
    // head's up arrow and the root of the resource tree): the picture follows
    // the meaning seen most.
    static const QList<CommonImage> table = {
        {0, "view-sort-ascending", {}},        // ascending column, tree root, unread message, group
        {1, "view-sort-descending", {}},       // descending column, read message, account, task
        {2, "im-user", kMan},                  // man, account, employee file
        {3, "im-user", kWoman},                // woman
        {4, "system-users", {}},               // group, module group, all employees, code
        {5, "tools", {}},                      // tools, database, goods
        {6, "mail-unread", {}},                // reminders and messages
        {19, "security-high", {}},             // social insurance
        {21, "wallet-open", {}},               // salary
        {22, "dialog-password", {}},           // rights, root of the accounts
        {25, "dialog-ok-apply", {}},           // chosen entry
        {27, "games-highscores", {}},          // evaluations, chosen resource
        {32, "folder", {}},                    // department, closed branch
        {33, "folder-open", {}},               // open branch, training
        {42, "application-certificate", {}},   // certificates
        {43, "user-away", {}},                 // retired
        {45, "flag-red", {}},                  // rewards and punishments
        {46, "im-user-offline", {}},           // without a department
        {47, "user-offline", {}},              // left the company
        {58, "view-calendar-time-spent", {}},  // piece-rate and time wages
        {76, "emblem-unavailable", {}},        // without an account set
        {78, "x-office-document", {}},         // record, account set, information entry
        {83, "view-statistics", {}},           // total line
    };
    return table;
}

void installCommonImages(platform::ImageList &list)
{
    platform::useIconTheme();
    for (const CommonImage &image : commonImages()) {
        const QIcon icon = platform::themeIcon(QString::fromLatin1(image.themeName), image.tint);
        if (!icon.isNull())
            list.set(image.index, icon);
    }
}

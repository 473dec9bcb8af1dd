/*
 * Builds and runs the login dialog. The constructor creates and lays out the widgets, routes each
 * button through GuardedSlot and calls FormShow once to fill the texts, the remembered names and
 * the style box from the registry. When shown, the dialog centres itself on the screen and puts
 * focus on the password if a name is already filled in. OK runs CheckLogin, which hands the name
 * and password to LoginService::CheckAndRecord and keeps the accepted group in LoginGroup. Only
 * after that are the names remembered and the dialog accepted. Each check box writes its registry
 * flag only when it is checked.
 */
#include "core/login/frm_login.h"

#include "core/datamodule/dm_hrms.h"
#include "core/login/login_service.h"
#include "platform/ui/dialogs.h"
#include "platform/registry.h"
#include "platform/ui/guarded_slot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Paints the whole pixmap with a diagonal gradient, then draws a bold title at a third of the
// height and a subtitle at a sixth. For 380×90, the title is 30 pixels high and sits in the rect
// inset 16 on each side, ending 15 pixels above the bottom. The subtitle is 15 pixels high, in the
// lower half, inset 18 on the left.
QPixmap CalventoLogo(int width, int height)
{
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(0x1f, 0x5f, 0x8b));
    g.setColorAt(1, QColor(0x4f, 0x9a, 0x94));
    p.fillRect(pixmap.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(height / 3);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pixmap.rect().adjusted(16, 0, -16, -height / 6), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Calvento"));
    f.setPixelSize(height / 6);
    f.setBold(false);
    p.setFont(f);
    p.drawText(pixmap.rect().adjusted(18, height / 2, -16, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("人事工资管理"));
    return pixmap;
}

TfrmLogin::TfrmLogin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    imgLogo = new QLabel(this);
    lblUser = new QLabel(this);
    lblPassword = new QLabel(this);
    cbUser = new QComboBox(this);
    cbUser->setObjectName(QStringLiteral("cbUser"));
    cbUser->setEditable(true);
    // The combo adds no typed name to its own list; btnOKClick passes the listed names to
    // RememberLogin, which stores a new name in the registry instead.
    cbUser->setInsertPolicy(QComboBox::NoInsert);
    edtPWD = new QLineEdit(this);
    edtPWD->setObjectName(QStringLiteral("edtPWD"));
    edtPWD->setEchoMode(QLineEdit::Password);
    ChB_NonSkyin = new QCheckBox(QStringLiteral("默认样式"), this);
    ChB_NonSkyin->setObjectName(QStringLiteral("ChB_NonSkyin"));
    ChB_remindName = new QCheckBox(QStringLiteral("不再提示：登陆用户名：admin 密码：空（没有）"), this);
    ChB_remindName->setObjectName(QStringLiteral("ChB_remindName"));
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *form = new QGridLayout;
    form->addWidget(lblUser, 0, 0);
    form->addWidget(cbUser, 0, 1);
    form->addWidget(lblPassword, 1, 0);
    form->addWidget(edtPWD, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ChB_NonSkyin);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(imgLogo);
    layout->addLayout(form);
    layout->addWidget(ChB_remindName);
    layout->addLayout(buttons);
    // The dialog gets a fixed size of at least 400×300, or larger if the layout asks for more.
    setFixedSize(sizeHint().expandedTo(QSize(400, 300)));

    connect(btnOK, &QPushButton::clicked, this, GuardedSlot(this, &TfrmLogin::btnOKClick));
    connect(btnCancel, &QPushButton::clicked, this, GuardedSlot(this, &QDialog::reject));
    connect(ChB_NonSkyin, &QCheckBox::clicked, this, GuardedSlot(this, &TfrmLogin::ChB_NonSkyinClick));
    connect(ChB_remindName, &QCheckBox::clicked, this, GuardedSlot(this, &TfrmLogin::ChB_remindNameClick));

    // Once the reminder has been switched off in the registry, the box is checked and hidden, so
    // it cannot be switched back on from this dialog.
    if (platform::Registry::value(QStringLiteral("sremdloginf")) == QLatin1String("1")) {
        ChB_remindName->setChecked(true);
        ChB_remindName->hide();
    }
    FormShow();
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the screen, not on a window that may be open behind it.
    if (const QScreen *screen = this->screen()) {
        QRect placed(QPoint(0, 0), frameGeometry().size());
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
    if (!cbUser->currentText().isEmpty())
        edtPWD->setFocus();
    else
        cbUser->setFocus();
}

void TfrmLogin::FormShow()
{
    // A second call returns at once, so the user list is not cleared and refilled and the typed
    // name is kept.
    if (m_prepared)
        return;
    m_prepared = true;
    setWindowTitle(QStringLiteral("禾木桥系统登陆"));
    imgLogo->setPixmap(CalventoLogo(380, 90));
    // The box starts checked only when the registry value is exactly "-1".
    ChB_NonSkyin->setChecked(platform::Registry::value(QStringLiteral("myskini")) == QLatin1String("-1"));
    lblUser->setText(QStringLiteral("用户名："));
    lblPassword->setText(QStringLiteral("密  码："));
    btnOK->setText(QStringLiteral("登录"));
    btnCancel->setText(QStringLiteral("放弃"));
    cbUser->clear();
    // With no names stored, RememberedUsers gives "admin" alone. The last user becomes the current
    // text even when it is not in the list, because the combo is editable.
    cbUser->addItems(LoginService::RememberedUsers());
    cbUser->setCurrentText(LoginService::LastUser());
}

void TfrmLogin::setButtonsEnabled(bool enabled)
{
    btnOK->setEnabled(enabled);
    btnCancel->setEnabled(enabled);
}

bool TfrmLogin::CheckLogin()
{
    const QString user = cbUser->currentText();
    if (user.isEmpty()) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("请输入用户名"), platform::DialogIcon::Warning);
        cbUser->setFocus();
        return false;
    }
    // In an editable combo, focus may sit on its inner line edit rather than on the combo, so both
    // are tested.
    const bool userHasFocus = cbUser->hasFocus() || (cbUser->lineEdit() && cbUser->lineEdit()->hasFocus());
    // Focus moves to the password only when the name has focus and the password is empty. With
    // focus elsewhere, for example on OK, an empty password goes on to the check.
    if (userHasFocus && edtPWD->text().isEmpty()) {
        // Enter after the name leads to the password box.
        edtPWD->setFocus();
        return false;
    }
    // Both buttons are disabled before the database call. processEvents repaints them but leaves
    // user input queued, so no click is handled during the check.
    setButtonsEnabled(false);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const LoginService::CheckResult result = LoginService::CheckAndRecord(DMhrms->ADOConnectionHrms, user, edtPWD->text());
    // On refusal the text comes from RefusalText and the buttons are enabled again. On acceptance
    // they stay disabled, because the dialog is about to close.
    if (result.outcome != LoginService::Outcome::Accepted) {
        platform::notice(QStringLiteral("提示"), LoginService::RefusalText(result.outcome), platform::DialogIcon::Error);
        setButtonsEnabled(true);
        return false;
    }
    // LoginGroup is set only for an accepted login; a refused attempt leaves it as it was.
    LoginGroup = result.group;
    return true;
}

void TfrmLogin::btnOKClick()
{
    if (!CheckLogin())
        return;
    // The names in the list decide whether the typed name is new and must be stored.
    QStringList listed;
    for (int i = 0; i < cbUser->count(); ++i)
        listed << cbUser->itemText(i);
    LoginService::RememberLogin(cbUser->currentText(), listed);
    accept();
}

void TfrmLogin::ChB_NonSkyinClick()
{
    // Only checking writes "-1". Unchecking stores nothing, so the box comes up checked again next
    // time.
    if (ChB_NonSkyin->isChecked())
        platform::Registry::setValue(QStringLiteral("myskini"), QStringLiteral("-1"));
}

void TfrmLogin::ChB_remindNameClick()
{
    // Only checking writes the flag, after which the constructor hides this box on every later
    // start.
    if (ChB_remindName->isChecked())
        platform::Registry::setValue(QStringLiteral("sremdloginf"), QStringLiteral("1"));
}

// The floor of the start-up benchmark: a minimal Qt Widgets program that
// shows one dialog of a login's size and controls, writes the steady clock
// (nanoseconds) at its first paint ("login-shown N", as the program's probe
// does) and ends.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

class FloorDialog final : public QDialog {
public:
    FloorDialog()
    {
        auto *form = new QFormLayout(this);
        auto *user = new QComboBox(this);
        user->setEditable(true);
        form->addRow(QStringLiteral("用户名："), user);
        auto *password = new QLineEdit(this);
        password->setEchoMode(QLineEdit::Password);
        form->addRow(QStringLiteral("密  码："), password);
        form->addRow(new QPushButton(QStringLiteral("登录"), this), new QPushButton(QStringLiteral("放弃"), this));
        setWindowTitle(QStringLiteral("登录"));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QDialog::paintEvent(event);
        if (m_reported)
            return;
        m_reported = true;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("login-shown %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        QTimer::singleShot(0, this, &QDialog::reject);
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FloorDialog dialog;
    dialog.exec();
    return 0;
}

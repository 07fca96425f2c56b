#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/MenusQt.h"

namespace {

std::optional<bool> TestingAvailable;

QSystemTrayIcon::MessageIcon BalloonIcon(TBalloonFlags flags)
{
    switch (flags) {
    case bfInfo: return QSystemTrayIcon::Information;
    case bfWarning: return QSystemTrayIcon::Warning;
    case bfError: return QSystemTrayIcon::Critical;
    default: return QSystemTrayIcon::NoIcon;
    }
}

} // namespace

struct TTrayIcon::TTrayIconQt {
    QSystemTrayIcon Icon;
};

TTrayIcon::TTrayIcon(TComponent* AOwner) : TComponent(AOwner)
{
    EnsureQtApplication();
    FQt = std::make_unique<TTrayIconQt>();
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    FQt->Icon.setIcon(icon);
    QObject::connect(&FQt->Icon, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            RaiseEvent(OnClick, this);
        else if (reason == QSystemTrayIcon::DoubleClick)
            RaiseEvent(OnDblClick, this);
    });
}

TTrayIcon::~TTrayIcon() = default;

bool TTrayIcon::Available()
{
    if (TestingAvailable)
        return *TestingAvailable;
    EnsureQtApplication();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::SetAvailableForTesting(std::optional<bool> available)
{
    TestingAvailable = available;
}


void TTrayIcon::Push()
{
    FQt->Icon.setToolTip(QString::fromStdString(Hint));
    FQt->Icon.setContextMenu(PopupMenu ? MenuOf(PopupMenu) : nullptr);
    FQt->Icon.setVisible(Visible && Available() && QSystemTrayIcon::isSystemTrayAvailable());
}

void TTrayIcon::ShowBalloonHint()
{
    if (FQt->Icon.isVisible())
        FQt->Icon.showMessage(QString::fromStdString(BalloonTitle), QString::fromStdString(BalloonHint),
                              BalloonIcon(BalloonFlags), BalloonTimeout);
}

#include "host/qt/gui_services.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include "host/ui/desktop.h"
#include "host/ui/dialog.h"
#include "host/ui/ids.h"
#include "host/ui/menu.h"
#include "host/ui/property_sheet.h"
#include "host/ui/services.h"

namespace host::qt {

using namespace host::ui;
using namespace host::ui::ids;

namespace {

// Runs Qt's events until the modal window ends: its end is a flag the framework sets, checked after
// every turn of the loop.
void runModalLoop(Window& w) {
    const WindowHandle h = w.handle();
    auto* dialog = dynamic_cast<Dialog*>(&w);
    auto* sheet = dynamic_cast<PropertySheet*>(&w);
    auto ended = [&] { return !desktop().isAlive(h) || (dialog && dialog->hasEnded()) || (sheet && sheet->hasEnded()); };
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (ended()) loop.quit();
    });
    check.start();
    if (!ended()) loop.exec();
}

int showMessageBox(const MessageBoxRecord& r) {
    using B = QMessageBox::StandardButton;
    struct Choice {
        B button;
        int id;
    };
    static const std::vector<Choice> kSets[] = {
        {{B::Ok, IDOK}},
        {{B::Ok, IDOK}, {B::Cancel, IDCANCEL}},
        {{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}},
        {{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}},
        {{B::Yes, IDYES}, {B::No, IDNO}},
        {{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}},
    };
    const auto& set = kSets[std::min<std::uint32_t>(r.buttons(), 5)];
    QMessageBox box;
    box.setWindowTitle(QString::fromStdWString(r.caption));
    box.setText(QString::fromStdWString(r.text));
    switch (r.icon()) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : set) buttons |= c.button;
    box.setStandardButtons(buttons);
    const std::size_t defaultIndex = (r.type >> 8) & 0xF;
    box.setDefaultButton(set[std::min(defaultIndex, set.size() - 1)].button);
    const auto chosen = static_cast<B>(box.exec());
    for (const Choice& c : set)
        if (c.button == chosen) return c.id;
    return set.size() == 1 ? IDOK : IDCANCEL;  // closed by the window manager
}

std::optional<std::wstring> showFileDialog(const FileDialogRequest& r) {
    QStringList filters;
    for (const auto& [name, pattern] : r.filters())
        filters << QString::fromStdWString(name) + " (" + QString::fromStdWString(pattern).replace(';', ' ') + ")";
    QFileDialog dialog(nullptr, QString::fromStdWString(r.title), QString::fromStdWString(r.initialDir));
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(r.open && (r.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!r.defaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdWString(r.defaultExt));
    if (!r.fileName.empty()) dialog.selectFile(QString::fromStdWString(r.fileName));
    // The framework asks before overwriting (OFN_OVERWRITEPROMPT) with its own message box.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdWString();
}

// A popup menu of the framework as a Qt menu; the chosen item's command id, 0 when dismissed.
void fillMenu(QMenu& menu, const std::vector<MenuItemTemplate>& items) {
    for (const MenuItemTemplate& item : items) {
        if (item.flags & MF_SEPARATOR) {
            menu.addSeparator();
        } else if (item.flags & MF_POPUP) {
            fillMenu(*menu.addMenu(QString::fromStdWString(item.text)), item.children);
        } else {
            QAction* a = menu.addAction(QString::fromStdWString(item.text));
            a->setData(item.id);
            a->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            a->setCheckable(item.flags & MF_CHECKED);
            a->setChecked(item.flags & MF_CHECKED);
        }
    }
}

int showMenu(const std::vector<MenuItemTemplate>& items, Point screen) {
    QMenu menu;
    fillMenu(menu, items);
    const QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace

GuiServices::GuiServices() {
    Desktop& d = desktop();
    d.setModalDriver(runModalLoop);
    Services& s = d.services();
    s.messageBoxHandler = showMessageBox;
    s.fileDialogHandler = showFileDialog;
    s.openHandler = [](const OpenRecord& r) { return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdWString(r.path))); };
    setMenuHandler(showMenu);
}

GuiServices::~GuiServices() {
    Desktop& d = desktop();
    d.setModalDriver(nullptr);
    Services& s = d.services();
    s.messageBoxHandler = nullptr;
    s.fileDialogHandler = nullptr;
    s.openHandler = nullptr;
    setMenuHandler(nullptr);
}

}  // namespace host::qt

// The wizard window for the intake tests: a temporary program folder with
// the start picture, PDF printing, recorded messages, and helpers that use
// the folder tree and the file list as a user would.
#pragma once

#include "raster/files/program_files.h"
#include "support/files.h"
#include "support/recording_messages.h"
#include "wizard/main_form.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }

namespace tapetra::test {

struct IntakeWizard {
    explicit IntakeWizard(QString commandLine = {}, bool show = true)
    {
        SetProgramDirectory(dir.path());
        std::filesystem::copy_file(TAPETRA_START_PICTURE, dir / "poster.stb");
        WizardOptions options;
        options.printer = QtPrinter::ForPdf({}, *NamedPaper("A4", 300, 5));
        options.commandLineFile = std::move(commandLine);
        window = std::make_unique<TMainForm>(std::move(options));
        window->resize(1100, 760);
        if (show) {
            window->show();
            QApplication::processEvents();
        }
    }
    ~IntakeWizard()
    {
        messages.answers.push_back(MsgAnswer::Ok); // let it close without asking again
        window.reset();
    }
    template <typename T>
    T* find(const char* name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* label) const { return find<QLabel>(label)->text(); }
    QListView* list() const { return find<QListView>("JamShellList1"); }
    QFileSystemModel* listModel() const { return qobject_cast<QFileSystemModel*>(list()->model()); }

    // Names the file list shows now, after waiting until `ready` holds for them.
    QStringList Listed(const std::function<bool(const QStringList&)>& ready = {}) const
    {
        QStringList names;
        (void)QTest::qWaitFor(
            [&] {
                names.clear();
                const QModelIndex root = list()->rootIndex();
                for (int r = 0; r < listModel()->rowCount(root); ++r)
                    names << listModel()->fileName(listModel()->index(r, 0, root));
                names.sort();
                return ready ? ready(names) : !names.isEmpty();
            },
            5000);
        return names;
    }

    // The list's item of that name, once the list shows it; invalid when it
    // never does. Looked up among the rows the list shows now: the list
    // sorts itself while it fills, so an index found earlier may point at
    // another row by now.
    QModelIndex Item(const QString& name) const
    {
        const auto lookUp = [&] {
            const QModelIndex root = list()->rootIndex();
            for (int r = 0; r < listModel()->rowCount(root); ++r)
                if (listModel()->fileName(listModel()->index(r, 0, root)) == name)
                    return listModel()->index(r, 0, root);
            return QModelIndex();
        };
        (void)QTest::qWaitFor([&] { return lookUp().isValid() && !listModel()->canFetchMore(list()->rootIndex()); },
                              5000);
        QApplication::processEvents();
        const QModelIndex found = lookUp();
        if (!found.isValid()) {
            QStringList rows;
            const QModelIndex root = list()->rootIndex();
            for (int r = 0; r < listModel()->rowCount(root); ++r)
                rows << listModel()->fileName(listModel()->index(r, 0, root));
            ADD_FAILURE() << name.toStdString() << " is not in the list of " << listModel()->filePath(root).toStdString()
                          << ", which shows " << rows.join(", ").toStdString();
        }
        return found;
    }

    // Double click on the item, as the user does it.
    bool DoubleClick(const QString& name) const
    {
        QModelIndex item = Item(name);
        if (!item.isValid())
            return false;
        list()->scrollTo(item);
        QApplication::processEvents();
        item = Item(name);
        const QPoint at = list()->visualRect(item).center();
        // What a mouse makes of a double click: a click, a press that the
        // system marks as a double click, and the release.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        return true;
    }
    // Enter on the item.
    bool PressEnter(const QString& name) const
    {
        const QModelIndex item = Item(name);
        if (!item.isValid())
            return false;
        list()->setCurrentIndex(item);
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Return);
        return true;
    }

    TempDir dir;
    RecordingMessages messages;
    std::unique_ptr<TMainForm> window;
};

inline std::string FileText(const std::string& path)
{
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace tapetra::test

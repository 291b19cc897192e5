#pragma once
// A sandbox for the folder commands: real folders in a temporary place, the real shell
// operation behind the scripted shell, scripted message and input boxes, and a record of the
// folders the main window was asked to show.

#include "folders/FolderCommands.h"
#include "browse/FileList.h"
#include "platform/PathText.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedShell.h"
#include "state/SharedState.h"
#include "tests/platform/PlatformTestSupport.h"
#include "wizard/WizardList.h"

#include <QDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace folderstest {

using platform::FsPath;

inline QString text(const FsPath& path)
{
    return platform::textFromPathBytes(QByteArray::fromStdString(path.native()));
}

// Short contents as they are, long ones as their size and a checksum, so that a failure
// stays readable.
inline std::string digest(const std::string& content)
{
    if (content.size() <= 32)
        return content;
    return std::to_string(content.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(content));
}

// Every entry below root: folders as "/", links as "-> target", files by their content. Links
// are never followed.
inline std::map<std::string, std::string> snapshot(const FsPath& root)
{
    std::map<std::string, std::string> all;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(root).native();
        const auto st = it->symlink_status();
        if (std::filesystem::is_symlink(st))
            all[rel] = "-> " + std::filesystem::read_symlink(it->path()).native();
        else if (std::filesystem::is_directory(st))
            all[rel + "/"] = "";
        else
            all[rel] = digest(platformtest::readFile(it->path()).value_or("<unreadable>"));
    }
    return all;
}

class FolderSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        platformtest::failOnUnexpected(dialogs);
        shell.onFailure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        shell.attachEngine(&engine);
        std::filesystem::create_directory(root / "home");
        fileList.setPattern(QStringLiteral("*.jpg;*.bmp;*.gif"));
    }
    void TearDown() override
    {
        dialogs.verifyAllUsed();
        shell.verifyAllUsed();
    }

    folders::FolderCommands& commands()
    {
        if (!commands_) {
            folders::FolderCommands::Context c;
            c.state = &state;
            c.services.dialogs = &dialogs;
            c.services.shell = &shell;
            c.wizard = &wizard;
            c.fileList = &fileList;
            c.showFolder = [this](const QString& path) {
                shown.push_back(path);
                fileList.setPath(QDir::cleanPath(path));
                state.currentFolder = fileList.path();
            };
            c.fs = fs;
            c.home = text(root / "home");
            commands_ = std::make_unique<folders::FolderCommands>(std::move(c));
        }
        return *commands_;
    }

    // The main window browsing folder, as after a render.
    void browse(const FsPath& folder)
    {
        state.currentFolder = text(folder);
        fileList.setPath(state.currentFolder);
        fileList.refresh();
    }

    platformtest::TempDir work;
    platformtest::TempDir data;
    platformtest::ScopedEnv xdg{"XDG_DATA_HOME", data.path().toLocal8Bit()};
    FsPath root = platformtest::sandboxPath(work);
    FsPath trash = platformtest::sandboxPath(data) / "Trash" / "files";
    platform::FileSystem* fs = &platform::posixFileSystem();
    platform::fake::ScriptedDialogs dialogs;
    platform::FileOperationEngine engine{dialogs};
    platform::fake::ScriptedShell shell;
    SharedState state;
    WizardList wizard;
    FileList fileList;
    std::vector<QString> shown;

private:
    std::unique_ptr<folders::FolderCommands> commands_;
};

} // namespace folderstest

/*
 * Finds a paint program and starts it on a picture as a process of its own, detached from the
 * album. openInPaint resolves the program through chooseProgram and passes it to startDetached,
 * which forks twice and learns over a pipe whether the program could be executed.
 */
#include "ProgramLauncher.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

QStringList DesktopLauncher::defaultPaintPrograms()
{
    return {QStringLiteral("kolourpaint"), QStringLiteral("pinta"), QStringLiteral("mtpaint"),
            QStringLiteral("gimp")};
}

DesktopLauncher::DesktopLauncher(QStringList paintPrograms, QString fallback)
    : paintPrograms_(std::move(paintPrograms)), fallback_(std::move(fallback))
{
}

// The list is in order of preference: the first name found on the search path wins, and the
// fallback is tried only after all of them. The result is a full path, which execv needs because
// it does not search.
QString DesktopLauncher::chooseProgram() const
{
    for (const QString& name : paintPrograms_) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return fallback_.isEmpty() ? QString() : QStandardPaths::findExecutable(fallback_);
}

bool DesktopLauncher::openInPaint(const FsPath& picture)
{
    const QString program = chooseProgram();
    if (program.isEmpty())
        return false;
    return startDetached(toFsPath(program), {picture});
}

bool startDetached(const FsPath& program, const std::vector<FsPath>& arguments)
{
    // Everything the children need is prepared before forking: after fork only
    // async-signal-safe calls are made.
    std::vector<std::string> words;
    words.push_back(program.native());
    for (const FsPath& a : arguments)
        words.push_back(a.native());
    // These pointers lead into the strings of words, so words must not grow or change from here
    // on.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    // Close-on-exec is what signals success: a successful execv closes the write end, and the
    // parent reads end of file.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;

    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::setsid();
        // The second fork lets the middle process exit at once and be reaped below, so the program
        // never becomes a zombie of the album.
        const pid_t grandchild = ::fork();
        if (grandchild != 0) {
            if (grandchild < 0) {
                const int e = errno;
                (void)!::write(report[1], &e, sizeof e);
            }
            ::_exit(0);
        }
        // A blocked signal mask survives execv, so it is cleared for the new program.
        sigset_t all;
        ::sigemptyset(&all);
        ::sigprocmask(SIG_SETMASK, &all, nullptr);
        ::execv(argv[0], argv.data());
        const int e = errno;
        (void)!::write(report[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    // Only the short-lived middle process is waited for, not the paint program.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The read blocks until execv succeeds (0 bytes) or an errno arrives, which makes the result
    // false. It can reach end of file only because the parent closed its own write end above.
    int error = 0;
    ssize_t n;
    do
        n = ::read(report[0], &error, sizeof error);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    // The report pipe closes without a word when the program was executed.
    return n == 0;
}

} // namespace platform

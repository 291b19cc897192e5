/*
 * Keeps a rename plan and its stage as text in the folder being renamed, and reads them back after
 * a stop. Writing goes through a scratch file that is flushed and then renamed to the journal's
 * name, so that name stands for a finished text of one stage or the other. Reading parses the text
 * strictly and refuses it as a whole if a part is missing or malformed. Functions that return int
 * give 0 or an error number.
 */
#include "Journal.h"

#include <cerrno>
#include <sstream>

namespace seqrename {

namespace {

constexpr const char* Magic = "kestrov-rename-journal 1";

FsPath scratchName()
{
    return FsPath(".kestrov-rename-journal.new");
}

// Names are written as hexadecimal bytes: any byte but "/" and NUL may be in a name, line
// breaks included.
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type matters: a plain char can be negative, and c >> 4 would then index before
    // the table. The byte 0xC3 becomes "c3".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Reverses hex(), refusing an odd length, an upper-case digit, an empty name and a decoded "/" or
// NUL. "2f" is valid hexadecimal but decodes to "/", so the last line rejects it. After a refusal
// out may hold part of a name.
bool unhex(const std::string& text, std::string& out)
{
    if (text.size() % 2)
        return false;
    out.clear();
    auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int a = value(text[i]), b = value(text[i + 1]);
        if (a < 0 || b < 0)
            return false;
        out.push_back(char(a * 16 + b));
    }
    return !out.empty() && out.find('/') == std::string::npos && out.find('\0') == std::string::npos;
}

const char* stageText(Stage stage)
{
    return stage == Stage::OldOrTemporary ? "old-or-temporary" : "temporary-or-new";
}

} // namespace

FsPath journalName()
{
    return FsPath(".kestrov-rename-journal");
}

// parseJournal() expects the fields in exactly this order. The line of a.jpg with 1234 bytes
// starts with 612e6a7067 and ends with 1234.
std::string serializeJournal(const Plan& plan, Stage stage)
{
    std::string out;
    out.reserve(64 + plan.entries.size() * 64);
    out += Magic;
    out += "\nstage ";
    out += stageText(stage);
    out += "\ncase-insensitive ";
    out += plan.caseInsensitive ? "1" : "0";
    if (plan.undo)
        out += "\nundo 1";
    if (plan.purpose == Purpose::NameConversion)
        out += "\npurpose names-to-utf8";
    out += "\nentries " + std::to_string(plan.entries.size()) + "\n";
    for (const PlanEntry& e : plan.entries) {
        out += hex(e.oldName.native());
        out += ' ';
        out += hex(e.tempName.native());
        out += ' ';
        out += hex(e.newName.native());
        out += ' ';
        // A folder's size says nothing about it; "dir" marks it instead.
        out += e.folder ? std::string("dir") : std::to_string(e.size);
        out += '\n';
    }
    // Marks the text as complete. Without it, a text cut inside the last size, 1234 to 12, would
    // still parse.
    out += "end\n";
    return out;
}

// Builds the plan in a local copy and hands it over at the end, so a refused text leaves plan as
// it was. stage is set as soon as its line is read, so it counts only when the result is true.
bool parseJournal(const std::string& text, const FsPath& folder, Plan& plan, Stage& stage)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != Magic)
        return false;
    std::string word, value;
    if (!(in >> word >> value) || word != "stage")
        return false;
    if (value == stageText(Stage::OldOrTemporary))
        stage = Stage::OldOrTemporary;
    else if (value == stageText(Stage::TemporaryOrNew))
        stage = Stage::TemporaryOrNew;
    else
        return false;
    Plan p;
    p.folder = folder;
    if (!(in >> word >> value) || word != "case-insensitive" || (value != "0" && value != "1"))
        return false;
    p.caseInsensitive = value == "1";
    // An undo says so on a line of its own; a journal without it is a rename.
    if (!(in >> word))
        return false;
    if (word == "undo") {
        if (!(in >> value) || value != "1" || !(in >> word))
            return false;
        p.undo = true;
    }
    // word already holds the next keyword here, because an optional line that was read also
    // fetches the word after it. An undo line must therefore come before purpose.
    if (word == "purpose") {
        if (!(in >> value) || value != "names-to-utf8" || !(in >> word))
            return false;
        p.purpose = Purpose::NameConversion;
    }
    std::size_t count = 0;
    // Bounds the count before reserve(), so that a damaged number cannot ask for a huge
    // allocation.
    if (word != "entries" || !(in >> count) || count > 1000000)
        return false;
    p.entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string a, b, c, sizeText;
        PlanEntry e;
        std::string oldName, tempName, newName;
        if (!(in >> a >> b >> c >> sizeText) || !unhex(a, oldName) || !unhex(b, tempName) || !unhex(c, newName))
            return false;
        if (sizeText == "dir") {
            e.folder = true;
        } else {
            // Eighteen digits stay below the 64-bit limit of about 9.2e18, so std::stoll cannot go
            // out of range.
            if (sizeText.empty() || sizeText.size() > 18 || sizeText.find_first_not_of("0123456789") != std::string::npos)
                return false;
            e.size = off_t(std::stoll(sizeText));
        }
        e.oldName = oldName;
        e.tempName = tempName;
        e.newName = newName;
        p.entries.push_back(std::move(e));
    }
    if (!(in >> word) || word != "end")
        return false;
    plan = std::move(p);
    return true;
}

int writeJournal(FileSystem& fs, const Plan& plan, Stage stage, bool first)
{
    const FsPath scratch = plan.folder / scratchName();
    // A scratch copy left by an earlier stop is the album's own and is written anew.
    platform::FileStatus st {};
    if (fs.status(scratch, st) == 0 && st.isRegular)
        fs.removeFile(scratch);
    const std::string text = serializeJournal(plan, stage);
    int fd = -1;
    if (int e = fs.createExclusive(scratch, 0600, fd))
        return e;
    // The first error is kept, and the file is closed in either case. The flush must come before
    // the rename, or a power cut could leave the journal's name on incomplete data.
    int e = fs.write(fd, text.data(), text.size());
    if (!e)
        e = fs.sync(fd);
    const int closed = fs.close(fd);
    if (!e)
        e = closed;
    if (!e)
        e = fs.rename(scratch, plan.folder / journalName(), !first);
    if (e) {
        fs.removeFile(scratch);
        return e;
    }
    // The journal is in place and is what the folder holds from now on; a folder that cannot
    // be flushed (the files were) only makes its stage less sure to survive a power cut.
    fs.syncDir(plan.folder);
    return 0;
}

int readJournal(FileSystem& fs, const FsPath& folder, Plan& plan, Stage& stage)
{
    int fd = -1;
    if (int e = fs.openRead(folder / journalName(), fd))
        return e;
    std::string text;
    char buffer[65536];
    int e = 0;
    for (;;) {
        std::size_t got = 0;
        if ((e = fs.read(fd, buffer, sizeof buffer, got)))
            break;
        if (got == 0)
            break;
        text.append(buffer, got);
        if (text.size() > (std::size_t(1) << 30)) {
            e = EINVAL;
            break;
        }
    }
    fs.close(fd);
    if (e)
        return e;
    return parseJournal(text, folder, plan, stage) ? 0 : EINVAL;
}

int removeJournal(FileSystem& fs, const FsPath& folder)
{
    // If this flush fails the journal stays, as the renames may not be on disk yet. The last flush
    // makes the removal itself durable.
    if (int e = fs.syncDir(folder))
        return e;
    if (int e = fs.removeFile(folder / journalName()))
        return e;
    return fs.syncDir(folder);
}

bool hasJournal(FileSystem& fs, const FsPath& folder)
{
    platform::FileStatus st {};
    return fs.status(folder / journalName(), st) == 0;
}

int findUnfinished(FileSystem& fs, const FsPath& folder, Plan& plan, Stage& stage)
{
    // The scratch copy is dropped even if it is complete: it was not yet renamed into place, so
    // the stage in the journal still holds.
    for (const FsPath& leftover : {scratchName(), caseProbeName()}) {
        platform::FileStatus st {};
        if (fs.status(folder / leftover, st) == 0 && st.isRegular)
            fs.removeFile(folder / leftover);
    }
    return readJournal(fs, folder, plan, stage);
}

} // namespace seqrename

// Renaming 10,000 pictures in sequence: the album's checked, journaled rename against a shell
// loop of `mv` over the same files in the same order, and against the bare 20,000 rename calls
// the two phases need. One run; prints the times and the ratios.
//
//   build/bench/rename_bench [files] [folder]

#include "rename/Plan.h"
#include "rename/Runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string padded(int n, int digits)
{
    std::string s = std::to_string(n);
    return std::string(std::size_t(std::max(0, digits - int(s.size()))), '0') + s;
}

// A folder of small picture files named IMG_00000.jpg …; returns the names in a shuffled
// order (the order the user chose).
std::vector<std::string> makeFolder(const fs::path& dir, int count)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> names;
    std::string contents(2048, 'x');
    for (int i = 0; i < count; ++i) {
        names.push_back("IMG_" + padded(i, 5) + (i % 3 ? ".jpg" : ".JPG"));
        std::ofstream(dir / names.back(), std::ios::binary) << contents << i;
    }
    std::mt19937 random(20261218);
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

std::vector<std::string> newNames(const std::vector<std::string>& order)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::string ext = order[i].substr(order[i].size() - 4);
        for (char& c : ext)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        out.push_back("PIC" + padded(int(i), 4) + ext);
    }
    return out;
}

bool renamedAsPlanned(const fs::path& dir, const std::vector<std::string>& targets)
{
    for (const std::string& t : targets)
        if (!fs::exists(dir / t))
            return false;
    return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())) == targets.size();
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const fs::path root = argc > 2 ? fs::path(argv[2]) : fs::current_path() / "bench-rename";
    std::printf("sequential rename of %d files in %s\n", count, root.c_str());

    // The album: plan and check, journal, both phases, journal removed.
    const fs::path albumDir = root / "album";
    const std::vector<std::string> order = makeFolder(albumDir, count);
    const std::vector<std::string> targets = newNames(order);
    auto t0 = Clock::now();
    seqrename::Plan plan;
    const seqrename::CheckResult check = seqrename::buildPlan(
        platform::posixFileSystem(), albumDir, {order.begin(), order.end()}, {targets.begin(), targets.end()}, plan);
    const double checkTime = seconds(t0);
    if (!check.ok()) {
        std::fprintf(stderr, "the plan was refused\n");
        return 1;
    }
    int progressCalls = 0;
    seqrename::Runner runner(platform::posixFileSystem());
    runner.progress = [&](int, int) { ++progressCalls; };
    const auto t1 = Clock::now();
    const seqrename::RunResult result = runner.run(plan);
    const double runTime = seconds(t1);
    const double albumTime = seconds(t0);
    if (!result.done() || !renamedAsPlanned(albumDir, targets)) {
        std::fprintf(stderr, "the album's rename failed\n");
        return 1;
    }

    // The bare calls: the same two phases as plain rename(2), no checks, no journal.
    const fs::path bareDir = root / "bare";
    makeFolder(bareDir, count);
    t0 = Clock::now();
    for (std::size_t i = 0; i < order.size(); ++i)
        std::rename((bareDir / order[i]).c_str(), (bareDir / (std::to_string(i) + ".tmp")).c_str());
    for (std::size_t i = 0; i < order.size(); ++i)
        std::rename((bareDir / (std::to_string(i) + ".tmp")).c_str(), (bareDir / targets[i]).c_str());
    const double bareTime = seconds(t0);

    // A shell loop of mv over the same order, in the same two phases.
    const fs::path shellDir = root / "shell";
    makeFolder(shellDir, count);
    {
        std::ofstream o(root / "order.txt"), n(root / "new.txt");
        for (std::size_t i = 0; i < order.size(); ++i) {
            o << order[i] << '\n';
            n << targets[i] << '\n';
        }
    }
    const std::string script = "cd '" + shellDir.native() + "' && "
        "i=0; while IFS= read -r f; do mv -n -- \"$f\" \"$i.tmp\"; i=$((i+1)); done < ../order.txt; "
        "i=0; while IFS= read -r f; do mv -n -- \"$i.tmp\" \"$f\"; i=$((i+1)); done < ../new.txt";
    t0 = Clock::now();
    const int shell = std::system(("/bin/sh -c '" + [&] {
        std::string quoted;
        for (char c : script)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted;
    }() + "'").c_str());
    const double shellTime = seconds(t0);
    if (shell != 0 || !renamedAsPlanned(shellDir, targets)) {
        std::fprintf(stderr, "the shell loop failed\n");
        return 1;
    }

    std::printf("album (check %.3f s + renames %.3f s): %.3f s, %d progress calls\n", checkTime, runTime,
                albumTime, progressCalls);
    std::printf("bare rename calls (%d):            %.3f s\n", 2 * count, bareTime);
    std::printf("shell loop of mv:                   %.3f s\n", shellTime);
    std::printf("album / bare calls: %.2f\n", albumTime / bareTime);
    std::printf("shell loop / album: %.1f\n", shellTime / albumTime);
    fs::remove_all(root);
    return 0;
}

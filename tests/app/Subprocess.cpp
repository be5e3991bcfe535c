/*
 * Runs child programs for the tests by fork and exec, in two ways. An object keeps a long-lived
 * child whose output goes to a file, and it is polled, signalled and reaped through one pid and
 * one stored exit code. The static run instead blocks until a short command ends and collects its
 * stdout through a pipe. Both build the argument and environment arrays before forking, so the
 * child only has to rearrange descriptors and exec.
 */
#include "Subprocess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace murmel::test
{

namespace
{
using Environment = std::map<juce::String, std::optional<juce::String>>;

/** The child's whole environment, built before the fork: after it, a child of a
    threaded process may only make async-signal-safe calls. */
std::vector<std::string> makeEnvironment (const Environment& changes)
{
    std::vector<std::string> result;
    for (auto** entry = environ; *entry != nullptr; ++entry)
    {
        juce::String line (*entry);
        // Every changed name is dropped here, whether it gets a new value or is unset; the loop
        // below adds back those with a value, so HOME set to /tmp/x appears once.
        if (changes.find (line.upToFirstOccurrenceOf ("=", false, false)) == changes.end())
            result.push_back (line.toStdString());
    }
    for (auto& [name, value] : changes)
        if (value.has_value())
            result.push_back ((name + "=" + *value).toStdString());
    return result;
}

// The pointers lead into the given strings, so that vector must stay alive and unmodified until
// the exec. The closing null is the end mark that exec requires.
std::vector<char*> pointers (std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (auto& s : strings)
        result.push_back (s.data());
    result.push_back (nullptr);
    return result;
}

std::vector<std::string> toStrings (const juce::StringArray& arguments)
{
    std::vector<std::string> result;
    for (auto& a : arguments)
        result.push_back (a.toStdString());
    return result;
}

// The program is searched on the caller's own PATH, not the one in envp. If exec fails, the child
// ends with 127, so a missing program still counts as started.
[[noreturn]] void execute (char* const* argv, char* const* envp)
{
    ::execvpe (argv[0], argv, envp);
    ::_exit (127);
}
} // namespace

Subprocess::Subprocess (const Options& options)
{
    auto arguments = toStrings (options.arguments);
    auto outputPath = options.output == juce::File() ? std::string ("/dev/null")
                                                     : options.output.getFullPathName().toStdString();
    if (arguments.empty())
        return;

    auto environment = makeEnvironment (options.environment);
    auto argv = pointers (arguments);
    auto envp = pointers (environment);

    pid = ::fork();
    if (pid != 0)
        return;

    // Child: its own process group, so that a signal to the test runner's group
    // (Ctrl-C) does not reach it twice; and it dies with the test, even a crashed one.
    ::setpgid (0, 0);
    ::prctl (PR_SET_PDEATHSIG, SIGKILL);
    auto out = ::open (outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0)
    {
        ::dup2 (out, 1);
        ::dup2 (out, 2);
    }
    // This comes after stdout and stderr are set, so it does no harm if the output file itself was
    // opened as 3.
    if (options.passWriteEndAsFd >= 0)
        ::dup2 (options.passWriteEndAsFd, 3);
    execute (argv.data(), envp.data());
}

Subprocess::~Subprocess()
{
    if (isRunning())
    {
        signal (SIGKILL);
        waitForExit (5000);
    }
}

// Polls without blocking and reaps the child once it has ended. The stored code stops later calls
// from waiting on that pid again; a child killed by SIGKILL (9) gives 128 + 9 = 137.
bool Subprocess::isRunning()
{
    if (pid <= 0 || exitCode.has_value())
        return false;

    int status = 0;
    auto result = ::waitpid (pid, &status, WNOHANG);
    if (result == 0)
        return true;

    exitCode = result == pid && WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    return false;
}

void Subprocess::signal (int signalNumber)
{
    if (isRunning())
        ::kill (pid, signalNumber);
}

std::optional<int> Subprocess::waitForExit (int timeoutMs)
{
    for (int waited = 0; isRunning() && waited < timeoutMs; waited += 20)
        juce::Thread::sleep (20);
    return isRunning() ? std::nullopt : exitCode;
}

juce::String Subprocess::run (const juce::StringArray& arguments, const Environment& environment,
                              int* exitCodeOut)
{
    int fds[2];
    if (::pipe (fds) != 0)
        return {};

    auto args = toStrings (arguments);
    auto env = makeEnvironment (environment);
    auto argv = pointers (args);
    auto envp = pointers (env);
    auto child = ::fork();
    if (child == 0)
    {
        ::dup2 (fds[1], 1);
        auto null = ::open ("/dev/null", O_WRONLY);
        ::dup2 (null, 2);
        ::close (fds[0]);
        execute (argv.data(), envp.data());
    }
    ::close (fds[1]);

    // Reading to the end before waiting matters: a child with more output than the pipe holds
    // would otherwise block forever.
    juce::MemoryOutputStream text;
    char buffer[4096];
    for (ssize_t n; (n = ::read (fds[0], buffer, sizeof (buffer))) > 0;)
        text.write (buffer, (size_t) n);
    ::close (fds[0]);

    int status = 0;
    ::waitpid (child, &status, 0);
    if (exitCodeOut != nullptr)
        *exitCodeOut = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return text.toString();
}

juce::File Subprocess::findProgram (const juce::String& name)
{
    auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
    // The first match wins, and relative PATH entries are skipped.
    for (auto& dir : juce::StringArray::fromTokens (path, ":", {}))
    {
        auto candidate = juce::File::isAbsolutePath (dir) ? juce::File (dir).getChildFile (name) : juce::File();
        if (candidate.existsAsFile())
            return candidate;
    }
    return {};
}

} // namespace murmel::test

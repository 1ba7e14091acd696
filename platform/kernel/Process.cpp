// Child processes and the command line.
#include "KernelText.h"
#include "Objects.h"

#include <tav/roots.h>
#include <windows.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace tav {
namespace {

// Windows' rules: blanks split, quotes group, 2n backslashes before a quote
// give n and a quote mark, 2n+1 give n and a literal quote.
std::vector<std::u16string> SplitCommandLine(const char16_t* s) {
  std::vector<std::u16string> args;
  // Null gives no arguments, the same result as an empty or all-blank line.
  if (!s) return args;
  size_t i = 0, n = std::char_traits<char16_t>::length(s);
  while (i < n) {
    while (i < n && (s[i] == u' ' || s[i] == u'\t')) ++i;
    if (i >= n) break;
    std::u16string arg;
    bool quoted = false;
    // One turn takes a run of backslashes and the character after it. The argument is pushed even
    // when it stays empty, so a bare "" on the line counts as an argument.
    while (i < n && (quoted || (s[i] != u' ' && s[i] != u'\t'))) {
      size_t slashes = 0;
      while (i < n && s[i] == u'\\') {
        ++slashes;
        ++i;
      }
      if (i < n && s[i] == u'"') {
        // Three backslashes and a quote give 3 / 2 = 1 backslash and a literal quote; four give
        // two backslashes, and the quote then opens or closes a group.
        arg.append(slashes / 2, u'\\');
        if (slashes % 2) {
          arg += u'"';
        } else if (quoted && i + 1 < n && s[i + 1] == u'"') {
          arg += u'"';  // "" inside quotes is a quote
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        arg.append(slashes, u'\\');
        if (i < n && (quoted || (s[i] != u' ' && s[i] != u'\t'))) arg += s[i++];
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

// The inverse of SplitCommandLine for one argument. Text without blanks or quotes passes
// unchanged, even with backslashes; an empty argument must become "" or it would vanish when
// split. Example: a"b becomes "a\"b".
std::u16string Quote(const std::u16string& a) {
  if (!a.empty() && a.find_first_of(u" \t\"") == std::u16string::npos) return a;
  std::u16string out = u"\"";
  size_t slashes = 0;
  for (char16_t c : a) {
    if (c == u'\\') {
      ++slashes;
      continue;
    }
    // Backslashes are held back until the next character is known: before a quote, n of them
    // become 2n + 1, so two become five; before anything else they stay as they are.
    out.append(c == u'"' ? slashes * 2 + 1 : slashes, u'\\');
    slashes = 0;
    out += c;
  }
  // The closing quote follows directly, so trailing backslashes are doubled; otherwise the last
  // one would escape it and the argument would run on.
  out.append(slashes * 2, u'\\');
  return out + u"\"";
}

// Directories also pass access with X_OK, hence the test for a regular file.
bool IsExecutable(const std::filesystem::path& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
}

// The native program behind a Windows-style name: the program's own module
// path is the running executable; "x.exe" may be "x" here.
std::filesystem::path ResolveProgram(const std::u16string& name, const std::filesystem::path& dir) {
  // The order matters: the module path first, then the name as given, then without ".exe", and
  // last a bare name for the search path. An empty result means nothing was found. With a
  // non-empty dir a relative name is joined to it and so normally no longer counts as bare.
  std::filesystem::path p = FromWindowsPath(name);
  if (p.is_relative() && !dir.empty()) p = dir / p;
  if (p == ProgramModulePath() && !IsExecutable(p)) return ExecutablePath();
  if (IsExecutable(p)) return p;
  std::string s = p.string();
  // For "app.exe" this tries "app". The size must exceed 4 so that a name of just ".exe" is not
  // cut to nothing.
  if (s.size() > 4 && strcasecmp(s.c_str() + s.size() - 4, ".exe") == 0 && IsExecutable(s.substr(0, s.size() - 4)))
    return s.substr(0, s.size() - 4);
  if (p.is_relative() && p.parent_path().empty()) return p;  // left to the search path
  return {};
}

struct Spawned {
  std::shared_ptr<ProcessObject> process;
  std::shared_ptr<ThreadObject> thread;
};

bool Spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
           const std::filesystem::path& dir, Spawned& out) {
  std::vector<char*> argv;
  // argv points into the strings of args, which therefore have to stay unchanged until the spawn
  // call has returned.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The directory change happens in the child only; the working directory of this process, shared
  // by all its threads, stays as it is.
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = 0;
  int rc = program.has_parent_path()
               ? posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
               : posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    SetLastError(rc == ENOENT ? ERROR_FILE_NOT_FOUND : rc == EACCES ? ERROR_ACCESS_DENIED : ERROR_BAD_FORMAT);
    return false;
  }
  out.process = std::make_shared<ProcessObject>(DWORD(pid));
  // On Linux the main thread of a process has the pid as its thread id, so one number serves both
  // objects.
  out.thread = std::make_shared<ThreadObject>(DWORD(pid));
  // Reaps the child and signals its handles.
  std::thread([process = out.process, thread = out.thread, pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A normal exit passes on the low eight bits of the status. A death by signal becomes 128 plus
    // the signal number: SIGKILL, 9, gives 137.
    DWORD code = WIFEXITED(status) ? DWORD(WEXITSTATUS(status)) : WIFSIGNALED(status) ? DWORD(128 + WTERMSIG(status)) : 1;
    {
      std::lock_guard lk(WaitLock());
      process->done_ = true;
      process->exitCode_ = code;
      process->SignalWaiters();
    }
    // Finish takes WaitLock itself, so it is called after the block above has released it.
    thread->Finish(code);
  }).detach();
  return true;
}

}  // namespace

}  // namespace tav

extern "C" LPWSTR GetCommandLineW() {
  // Built on the first call and never freed, so the pointer stays valid; all callers share this
  // one writable buffer. The first argument is replaced by the module path in Windows form, and
  // the others are quoted so that CommandLineToArgvW can recover them.
  static std::u16string* line = [] {
    auto* l = new std::u16string;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string arg;
    bool first = true;
    while (std::getline(in, arg, '\0')) {
      if (!first) *l += u' ';
      *l += tav::Quote(first ? tav::ToWindowsPath(tav::ProgramModulePath()) : tav::text::FromUtf8(arg));
      first = false;
    }
    return l;
  }();
  return line->data();
}

extern "C" LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count) {
  if (!count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto args = tav::SplitCommandLine(commandLine);
  // Everything goes into one LocalAlloc block, so the caller frees it with a single LocalFree:
  // first the pointers with a closing null, then the texts. For "a bc" with 8-byte pointers that
  // is 3 * 8 + (2 + 3) * 2 = 34 bytes. The closing null comes from LMEM_ZEROINIT.
  size_t bytes = (args.size() + 1) * sizeof(LPWSTR);
  for (const auto& a : args) bytes += (a.size() + 1) * sizeof(char16_t);
  auto* block = static_cast<LPWSTR*>(LocalAlloc(LMEM_ZEROINIT, bytes));
  if (!block) return nullptr;
  auto* text = reinterpret_cast<char16_t*>(block + args.size() + 1);
  for (size_t i = 0; i < args.size(); ++i) {
    block[i] = text;
    std::memcpy(text, args[i].c_str(), (args[i].size() + 1) * sizeof(char16_t));
    text += args[i].size() + 1;
  }
  *count = int(args.size());
  return block;
}

extern "C" BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES,
                               LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID environment, LPCWSTR currentDirectory,
                               LPSTARTUPINFOW, LPPROCESS_INFORMATION info) {
  auto args = tav::SplitCommandLine(commandLine);
  // An explicit application name wins over the first word of the command line. That word is then
  // only a placeholder: the loop below starts at 1, and argv[0] is the resolved path.
  std::u16string name = applicationName ? std::u16string(applicationName) : args.empty() ? u"" : args.front();
  if (name.empty() || environment) {
    // A new environment block is not supported; the child gets this process's.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::filesystem::path dir = currentDirectory ? tav::FromWindowsPath(currentDirectory) : std::filesystem::path();
  std::filesystem::path program = tav::ResolveProgram(name, {});
  if (program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::vector<std::string> argv;
  argv.push_back(program.string());
  for (size_t i = 1; i < args.size(); ++i) argv.push_back(tav::text::ToUtf8(args[i]));
  tav::Spawned s;
  if (!tav::Spawn(program, argv, dir, s)) return FALSE;
  // Without info no handles are made, and the child still runs and is reaped.
  if (info) {
    info->hProcess = tav::InsertHandle(s.process);
    info->hThread = tav::InsertHandle(s.thread);
    info->dwProcessId = s.process->pid_;
    info->dwThreadId = s.thread->tid_;
  }
  return TRUE;
}

extern "C" BOOL GetExitCodeProcess(HANDLE h, LPDWORD exitCode) {
  auto p = tav::ObjectOrError<tav::ProcessObject>(h);
  if (!p || !exitCode) {
    // For a bad handle ObjectOrError has already set the error; only the null pointer is reported
    // here.
    if (p) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The lock pairs with the reaper thread, which stores the code together with done_. Until then
  // the caller reads STILL_ACTIVE.
  std::lock_guard lk(tav::WaitLock());
  *exitCode = p->exitCode_;
  return TRUE;
}

extern "C" BOOL TerminateProcess(HANDLE h, UINT exitCode) {
  auto p = tav::ObjectOrError<tav::ProcessObject>(h);
  if (!p) return FALSE;
  // ExitProcess does not return, so the rest deals with other processes only.
  if (p == tav::CurrentProcessObject()) ExitProcess(exitCode);
  {
    std::lock_guard lk(tav::WaitLock());
    // Once a child is reaped the system may give its pid to another process, so an ended one is
    // not signalled. That counts as success.
    if (p->done_) return TRUE;
  }
  // The call does not wait for the end: the reaper records it later, with code 137 if this signal
  // ended the child.
  if (kill(pid_t(p->pid_), SIGKILL) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

extern "C" void ExitProcess(UINT exitCode) { exit(int(exitCode)); }

extern "C" HINSTANCE ShellExecuteW(HWND, LPCWSTR, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT) {
  if (!file || !*file) return reinterpret_cast<HINSTANCE>(uintptr_t(SE_ERR_FNF));
  std::filesystem::path dir = directory ? tav::FromWindowsPath(directory) : std::filesystem::path();
  std::u16string name(file);
  // mailto addresses carry no "://" and need a test of their own. A URL is never resolved as a
  // file.
  const bool url = name.find(u"://") != std::u16string::npos || name.rfind(u"mailto:", 0) == 0;
  std::filesystem::path program = url ? std::filesystem::path() : tav::ResolveProgram(name, dir);
  std::vector<std::string> argv;
  tav::Spawned s;
  // ResolveProgram may hand back a bare name it did not find, such as readme.txt. Testing again
  // sends that to the opener below instead of trying to run it.
  if (!program.empty() && tav::IsExecutable(program)) {
    argv.push_back(program.string());
    for (auto& a : tav::SplitCommandLine(parameters)) argv.push_back(tav::text::ToUtf8(a));
  } else {
    std::string target = url ? tav::text::ToUtf8(name) : tav::FromWindowsPath(name).string();
    if (!url) {
      std::filesystem::path t(target);
      // The existence test must look where the caller meant, so a relative document is taken from
      // the given directory.
      if (t.is_relative() && !dir.empty()) t = dir / t;
      std::error_code ec;
      if (!std::filesystem::exists(t, ec)) return reinterpret_cast<HINSTANCE>(uintptr_t(SE_ERR_FNF));
      target = t.string();
    }
    const char* opener = std::getenv("TAV_SHELL_OPEN");
    program = opener && *opener ? opener : "xdg-open";
    argv = {program.string(), target};
  }
  if (!tav::Spawn(program, argv, dir, s)) return reinterpret_cast<HINSTANCE>(uintptr_t(SE_ERR_NOASSOC));
  // ShellExecute reports success by a value above 32; the error codes returned above are smaller.
  return reinterpret_cast<HINSTANCE>(uintptr_t(42));
}

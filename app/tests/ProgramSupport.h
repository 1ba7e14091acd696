// Runs the built program Dashpoint as a real process under the test's root:
// its program folder gets the build's resource packs and data templates, and
// its main window is reached like a second start of the program reaches it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <afxwin.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "TestPrograms.h"
#include "TestRoot.h"
#include "tav/roots.h"

extern char** environ;

namespace apptest {

inline const char16_t* kWindowClass = u"Tavrino Connection Manager";

inline std::string ProgramPath() { return tavtest::BuildOut() + "/Dashpoint"; }

// The MCC-MNC of the modem simulator's SIM, in the profile table's form.
inline const char* kSimulatorMccMnc = "262-01";

// The id of the first profile of the installed table that fits the MCC-MNC; 0 for none.
inline int FirstProfileOf(const std::string& mccMnc) {
  std::ifstream in(tavtest::Root() + "/program/NetworkInfoTableData.xml");
  std::stringstream text;
  text << in.rdbuf();
  std::string table = text.str();
  static const std::regex entry("<NetworkInfoTableID value=\"\\*?([0-9]+)\" mccmnc=\"([^\"]*)\"");
  for (std::sregex_iterator it(table.begin(), table.end(), entry), end; it != end; ++it) {
    std::string all = ":" + (*it)[2].str() + ":";
    if (all.find(":" + mccMnc + ":") != std::string::npos) return std::stoi((*it)[1].str());
  }
  return 0;
}

// Stores the profile choice as a user's earlier start with the simulator's
// SIM left it: the profile of that id (0: the first installed one that fits
// the SIM). Several shipped profiles fit it, so without a choice the start
// waits in the profile picker. Written through the application object of
// AppFixture.cpp, which a program linking this needs.
inline void KeepProfileChoice(int id = 0) {
  if (id == 0) id = FirstProfileOf(kSimulatorMccMnc);
  CGlobalFunction::MyWriteProfileInt(u"EnvironmentSettings", u"InternetProfileDefault", id);
  CGlobalFunction::MyWriteProfileString(u"EnvironmentSettings", u"NtwMccMnc", CString(kSimulatorMccMnc));
}

// Forgets the profile choice: the next start chooses as a first one does.
inline void ForgetProfileChoice() {
  CGlobalFunction::MyWriteProfileInt(u"EnvironmentSettings", u"InternetProfileDefault", -1);
  CGlobalFunction::MyWriteProfileString(u"EnvironmentSettings", u"NtwMccMnc", u"");
}

// Copies what the setup installs beside the program into the root's program
// folder, and keeps a profile choice for the simulator's SIM.
inline void InstallProgram() {
  tavtest::InstallResourcePacks();
  tavtest::InstallProgramData();
  KeepProfileChoice();
}

// Starts a program with extra environment entries ("NAME=value"); its output
// goes to a file under the root. 0 when it could not start.
inline pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                   const std::string& output = "") {
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.push_back(*e);
  for (const auto& e : env) envs.push_back(e);
  std::vector<char*> envp, argv;
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> a = args;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  std::string out = output.empty() ? tavtest::Root() + "/program-" + std::to_string(time(nullptr)) + ".out" : output;
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : 0;
}

// Waits for the process to end; its exit status, or -1 on time-out.
inline int WaitExit(pid_t pid, int ms) {
  for (int i = 0; i < ms / 10; ++i) {
    int st = 0;
    pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

inline bool Running(pid_t pid) {
  int st = 0;
  return waitpid(pid, &st, WNOHANG) == 0;
}

// Ends a program the test started (and reaps it).
inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  if (!Running(pid)) return;
  kill(pid, SIGTERM);
  if (WaitExit(pid, 5000) < 0) {
    kill(pid, SIGKILL);
    WaitExit(pid, 5000);
  }
}

// The programs running under this test's root (started by the test, or by
// a program the test started, as a restart does).
inline std::vector<pid_t> ProgramsOfThisRoot() {
  std::vector<pid_t> found;
  std::string want = "TAVRINO_ROOT=" + tavtest::Root();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    pid_t pid = static_cast<pid_t>(std::atoi(e.path().filename().c_str()));
    if (pid <= 0 || pid == getpid()) continue;
    std::error_code ec2;
    auto exe = std::filesystem::read_symlink(e.path() / "exe", ec2);
    if (ec2 || exe.filename() != "Dashpoint") continue;
    std::ifstream f(e.path() / "environ");
    std::string var;
    while (std::getline(f, var, '\0'))
      if (var == want) found.push_back(pid);
  }
  return found;
}

// Ends every program of this root, children or not.
inline void StopAllPrograms() {
  for (pid_t p : ProgramsOfThisRoot()) kill(p, SIGTERM);
  for (int i = 0; i < 250 && !ProgramsOfThisRoot().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (pid_t p : ProgramsOfThisRoot()) kill(p, SIGKILL);
}

// The program's main window, once some process of the root shows one.
inline HWND WaitForWindow(int ms) {
  for (int i = 0; i < ms / 20; ++i) {
    if (HWND h = FindWindowW(kWindowClass, nullptr)) return h;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

inline std::string LogPath() {
  return (tav::FromWindowsPath(std::u16string(CGlobalFunction::GetDataDir(TRUE))) / "DashpointLog.txt").string();
}

inline std::string ReadLog() {
  std::ifstream f(LogPath());
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline bool WaitForLog(const std::string& text, int ms) {
  for (int i = 0; i < ms / 20; ++i) {
    if (ReadLog().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace apptest

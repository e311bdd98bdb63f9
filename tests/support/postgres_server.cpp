#include "tests/support/postgres_server.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace korva::test {

namespace {

namespace fs = std::filesystem;

bool HasServerPrograms(const fs::path& bin) {
  return fs::exists(bin / "initdb") && fs::exists(bin / "postgres");
}

// Debian keeps the server programs in /usr/lib/postgresql/<version>/bin,
// off the PATH; the newest version wins.
std::string FindServerPrograms() {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    if (HasServerPrograms(entry.path() / "bin")) found.push_back(entry.path() / "bin");
  }
  std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
    return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
  });
  if (!found.empty()) return found.back().string();
  if (const char* path = std::getenv("PATH")) {
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
      if (!dir.empty() && HasServerPrograms(dir)) return dir;
    }
  }
  return {};
}

std::string Tail(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  return all.size() > 600 ? all.substr(all.size() - 600) : all;
}

// The eighth line of postmaster.pid reads "ready" once the server takes
// connections.
bool ServerReady(const std::string& data) {
  std::ifstream in(data + "/postmaster.pid");
  std::string line;
  for (int i = 0; i < 8 && std::getline(in, line); ++i) {
  }
  return line.rfind("ready", 0) == 0;
}

}  // namespace

PostgresServer::PostgresServer() {
  bin_ = FindServerPrograms();
  if (bin_.empty()) {
    Fail("PostgreSQL's initdb and postgres are not installed (Debian package postgresql)");
    return;
  }
  if (::geteuid() == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
      Fail("running as root and there is no user \"nobody\" to run PostgreSQL as");
      return;
    }
    uid_ = nobody->pw_uid;
    gid_ = nobody->pw_gid;
    switch_user_ = true;
  }
  char pattern[] = "/tmp/korva-pg-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    Fail("cannot make a temporary folder");
    return;
  }
  dir_ = pattern;
  if (switch_user_ && ::chown(dir_.c_str(), uid_, gid_) != 0) {
    Fail("cannot hand " + dir_ + " to the user nobody");
    return;
  }
  const std::string log = dir_ + "/initdb.log";
  const pid_t initdb = Spawn(bin_ + "/initdb", log,
                             {"-D", dir_ + "/data", "-A", "trust", "-U", kUser, "-E", "UTF8", "--locale=C", "--no-sync"});
  int status = 0;
  if (initdb <= 0 || ::waitpid(initdb, &status, 0) != initdb || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Fail("initdb failed: " + Tail(log));
    return;
  }
  Start();
}

PostgresServer::~PostgresServer() {
  Stop();
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

bool PostgresServer::Fail(const std::string& problem) {
  problem_ = problem;
  return false;
}

pid_t PostgresServer::Spawn(const std::string& program, const std::string& log,
                            std::initializer_list<std::string> args) {
  std::vector<std::string> strings = {program};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The child: only calls that are safe after fork.
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) {
    ::dup2(out, 1);
    ::dup2(out, 2);
  }
  if (::chdir(dir_.c_str()) != 0) ::_exit(126);
  if (switch_user_ && (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0)) ::_exit(126);
  // Set after the change of user, which clears it. SIGINT is the server's
  // fast shutdown.
  ::prctl(PR_SET_PDEATHSIG, SIGINT);
  if (::getppid() != parent) ::_exit(125);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

bool PostgresServer::Start() {
  if (Running()) return true;
  if (bin_.empty() || dir_.empty()) return false;
  const std::string data = dir_ + "/data";
  const std::string log = dir_ + "/server.log";
  pid_ = Spawn(bin_ + "/postgres", log,
               {"-D", data, "-k", dir_, "-c", "listen_addresses=", "-c", "fsync=off", "-c", "full_page_writes=off"});
  if (pid_ <= 0) return Fail("cannot start postgres");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ServerReady(data)) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() > deadline) {
      Stop();
      return Fail("postgres did not start: " + Tail(log));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void PostgresServer::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGINT);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
}

}  // namespace korva::test

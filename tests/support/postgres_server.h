// A throwaway PostgreSQL server for tests and benchmarks: a fresh cluster
// (initdb) in a temporary folder, the server listening only on a Unix socket
// in that folder, no TCP. The server process dies with the process that
// started it. PostgreSQL refuses to run as root, so under root both run as
// the user "nobody".
#pragma once

#include <sys/types.h>

#include <string>

namespace korva::test {

class PostgresServer {
 public:
  // Makes the cluster and starts the server; Problem() tells why not.
  PostgresServer();
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  bool Running() const { return pid_ > 0; }
  const std::string& Problem() const { return problem_; }
  // The folder of the socket: the host name for a client.
  const std::string& SocketDir() const { return dir_; }
  static constexpr const char* kUser = "korva";
  static constexpr const char* kDatabase = "postgres";
  static constexpr int kPort = 5432;

  // Stops the server (fast shutdown) and starts it again on the same cluster.
  void Stop();
  bool Start();

 private:
  // Runs `argv` as the server's user in the folder; false when it fails.
  pid_t Spawn(const std::string& program, const std::string& log, std::initializer_list<std::string> args);
  bool Fail(const std::string& problem);

  std::string dir_;
  std::string bin_;
  std::string problem_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool switch_user_ = false;
  pid_t pid_ = -1;
};

}  // namespace korva::test

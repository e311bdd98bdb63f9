#include "app/shell/termination_signals.h"

#include <QSocketNotifier>
#include <QCoreApplication>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace korva::ui {

namespace {

// A signal handler may only write to a descriptor; the notifier picks the
// byte up on the user-interface thread.
int g_signal_pipe[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_signal_pipe[0], &byte, 1);
}

}  // namespace

void CloseOnTerminationSignals(std::function<void()> on_signal) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal_pipe) != 0) return;
  auto* notifier = new QSocketNotifier(g_signal_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [on_signal = std::move(on_signal)] {
    char byte;
    [[maybe_unused]] const ssize_t got = ::read(g_signal_pipe[1], &byte, 1);
    on_signal();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace korva::ui

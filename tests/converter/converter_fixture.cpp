#include "converter_fixture.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>

#include "converter/process_values.h"
#include "platform/profile.h"

namespace korva::test {

Bytes DrainMaster(int fd, int wait_ms) {
  Bytes out;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) <= 0 || !(p.revents & POLLIN)) break;
    std::uint8_t buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

int ScriptedPortDialog::DoModal(PortDialogFields& fields) {
  shown.push_back(fields);
  return answer(fields);
}

int ScriptedSlantDialog::DoModal(std::array<int, kSlantCount>& values) {
  ++shown;
  return answer(values);
}

void ConverterFixture::SetUp() {
  dir_ = std::filesystem::temp_directory_path() /
         ("korva_conv_" + std::to_string(::getpid()) + "_" +
          testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir_);
  SetProfilePath((dir_ / "KORVA32.ini").string());
  ASSERT_TRUE(pty_.Open());
  ::setenv("KORVA_COM2", pty_.slave_path().c_str(), 1);
  ResetProcessValues();
  control_.SetPortDialog(&port_dialog_);
  control_.SetSlantDialog(&slant_dialog_);
}

void ConverterFixture::TearDown() {
  ComPort.Close();
  ::unsetenv("KORVA_COM2");
  ::unsetenv("KORVA_COM3");
  SetProfilePath("");
  std::filesystem::remove_all(dir_);
}

void ConverterFixture::ChoosePort2() { WriteProfileInt("Start", "COM", '2'); }

}  // namespace korva::test

// Qt Sql loads its drivers as plugins, which needs an application object.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication application(argc, argv);
  // The SQLite ODBC driver loads unixODBC's installer library for each
  // connection and unloads it again, taking the library's cache of odbc.ini
  // entries out of sight of the leak checker. Held here, it stays loaded.
  dlopen("libodbcinst.so.2", RTLD_NOW);
  return RUN_ALL_TESTS();
}

// Links are what the user starts the product by: each must point at the
// installed executable with the right working folder, land in the right
// folder, and never appear for a program that is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/product.h"
#include "install/shell_links.h"
#include "platform/profile.h"
#include "platform/posix_stand_ins.h"
#include "platform/shell.h"
#include "tests/support_install_world.h"

namespace {

struct Link {
  std::string target, workingFolder, description;
};

class ShellLinks : public InstallWorld {
 protected:
  void SetUp() override {
    InstallWorld::SetUp();
    OsInitializeOle();
  }
  void TearDown() override {
    OsUninitializeOle();
    InstallWorld::TearDown();
  }
  // The link file at `relative`, read back; empty fields when it is missing.
  Link ReadLink(const std::string& relative) const {
    auto field = [&](const char* key) {
      char value[kPathSize];
      OsReadProfileString(kLinkSection, key, "", value, kPathSize, Core(relative).c_str());
      return std::string(value);
    };
    return {field(kLinkTargetKey), field(kLinkWorkingFolderKey), field(kLinkDescriptionKey)};
  }
  void InstallProduct() const {
    MakeFolder("Program Files/Tarvex");
    MakeFile("Program Files/Tarvex/TVXLT.EXE");
  }
  std::string InstallFolder() const { return Core("Program Files/Tarvex") + "\\"; }
};

constexpr char kStartMenuLink[] = "Tarvex/Quen Tarvex Lite.lnk";

TEST_F(ShellLinks, StartMenuEntryPrefersTheAllUsersGroup) {
  InstallProduct();
  MakeFolder("CommonPrograms");
  MakeFolder("Programs");
  CreateStartMenuEntry(InstallFolder().c_str());
  Link link = ReadLink(std::string("CommonPrograms/") + kStartMenuLink);
  EXPECT_EQ(link.target, InstallFolder() + "TVXLT.EXE");
  EXPECT_EQ(link.workingFolder, Core("Program Files/Tarvex"));
  EXPECT_EQ(link.description, "Quen Tarvex Lite");
  EXPECT_FALSE(Exists("Programs/Tarvex"));
}

TEST_F(ShellLinks, StartMenuEntryFallsBackToTheUserGroupAndReusesItsFolder) {
  InstallProduct();
  MakeFolder("Programs/Tarvex");
  MakeFile("Programs/Tarvex/Quen Tarvex Lite.lnk", "an old link, longer than the new one will be......");
  MakeFile("Programs/Tarvex/Other.lnk", "kept");
  CreateStartMenuEntry(InstallFolder().c_str());
  EXPECT_EQ(ReadLink(std::string("Programs/") + kStartMenuLink).target, InstallFolder() + "TVXLT.EXE");
  EXPECT_EQ(ReadFileBytes(Native("Programs/Tarvex/Other.lnk")), "kept");
}

TEST_F(ShellLinks, NothingWithoutAProgramGroupOrWithoutTheProgram) {
  InstallProduct();
  CreateStartMenuEntry(InstallFolder().c_str());  // no program group at all

  MakeFolder("CommonPrograms");
  MakeFolder("Desktop");
  std::remove(Native("Program Files/Tarvex/TVXLT.EXE").c_str());
  CreateStartMenuEntry(InstallFolder().c_str());
  CreateDesktopLink((InstallFolder() + "TVXLT.EXE").c_str());
  // The group's folder is made, the link to a missing program is not; the
  // desktop link is made without looking.
  EXPECT_TRUE(Exists("CommonPrograms/Tarvex"));
  EXPECT_FALSE(Exists(std::string("CommonPrograms/") + kStartMenuLink));
  EXPECT_EQ(ReadLink("Desktop/Quen Tarvex Lite.lnk").target, InstallFolder() + "TVXLT.EXE");
}

TEST_F(ShellLinks, WorkingFolderKeepsTheSeparatorOnlyAtADriveRoot) {
  MakeFolder("Desktop");
  struct Case {
    const char* executable;
    const char* workingFolder;
  } cases[] = {
      {"C:\\TVXLT.EXE", "C:\\"},
      {"C:\\Program Files\\Tarvex\\TVXLT.EXE", "C:\\Program Files\\Tarvex"},
  };
  for (const Case& c : cases) {
    CreateDesktopLink(c.executable);
    Link link = ReadLink("Desktop/Quen Tarvex Lite.lnk");
    EXPECT_EQ(link.target, c.executable);
    EXPECT_EQ(link.workingFolder, c.workingFolder);
    EXPECT_EQ(link.description, "Quen Tarvex Lite");
  }
}

TEST_F(ShellLinks, PathsThatDoNotFitMakeNoLink) {
  InstallProduct();
  MakeFolder("Desktop");
  MakeFolder("links");
  std::string linkFolder = Core("links") + "\\";
  // The name itself fits, the name with ".lnk" does not.
  std::string longName(kPathSize - 1 - linkFolder.size() - 2, 'n');
  CreateLinkToInstalledFile(longName.c_str(), "TVXLT.EXE", linkFolder.c_str(), InstallFolder().c_str());
  std::string longFolder = "C:\\" + std::string(kPathSize - 8, 'f') + "\\";
  CreateLinkToInstalledFile("Quen Tarvex Lite", "TVXLT.EXE", linkFolder.c_str(), longFolder.c_str());
  CreateLinkToInstalledFile("", "TVXLT.EXE", linkFolder.c_str(), InstallFolder().c_str());
  EXPECT_TRUE(std::filesystem::is_empty(Native("links")));

  // The longest executable path still gets its desktop link.
  std::string longExecutable = longFolder.substr(0, kPathSize - 1);
  CreateDesktopLink(longExecutable.c_str());
  EXPECT_EQ(ReadLink("Desktop/Quen Tarvex Lite.lnk").target, longExecutable);
}

}  // namespace

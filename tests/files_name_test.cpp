#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/name_resolve.h"
#include "files_test_dir.h"

namespace {

TEST(FilesName, FindsTheFileWhateverItsCase) {
  TestDirectory dir;
  std::filesystem::create_directories("Data/deep");
  put_file("sig.txt", "");
  put_file("Data/deep/Coef.Txt", "");
  EXPECT_EQ(resolve_name("SIG.TXT"), "sig.txt");
  EXPECT_EQ(resolve_name("DATA/DEEP/COEF.TXT"), "Data/deep/Coef.Txt");
  EXPECT_EQ(resolve_name("./DATA//DEEP/../DEEP/COEF.TXT"), "./Data/deep/../deep/Coef.Txt");
  const std::string absolute = dir.path().string();
  EXPECT_EQ(resolve_name(absolute + "/DATA/DEEP/COEF.TXT"), absolute + "/Data/deep/Coef.Txt");
}

TEST(FilesName, NewNamesKeepTheTypedSpelling) {
  TestDirectory dir;
  std::filesystem::create_directory("data");
  EXPECT_EQ(resolve_name("NEW.TXT"), "NEW.TXT");
  EXPECT_EQ(resolve_name("DATA/NEW.TXT"), "data/NEW.TXT");
  EXPECT_EQ(resolve_name("MISSING/SIG.TXT"), "MISSING/SIG.TXT");
  EXPECT_EQ(resolve_name("DATA/"), "data/");
}

TEST(FilesName, ChoosesAmongNamesThatDifferOnlyInCase) {
  TestDirectory dir;
  for (const char* name : {"sig.txt", "Sig.txt", "sIG.txt"}) put_file(name, "");
  EXPECT_EQ(resolve_name("SIG.TXT"), "Sig.txt");
  put_file("SIG.TXT", "");
  EXPECT_EQ(resolve_name("SIG.TXT"), "SIG.TXT");
  EXPECT_EQ(resolve_name("sIG.txt"), "sIG.txt");
  // Where a directory is needed, a file of a matching name is passed over.
  std::filesystem::create_directory("sig.TXT");
  put_file("sig.TXT/x", "");
  EXPECT_EQ(resolve_name("SIG.TXT/X"), "sig.TXT/x");
}

TEST(FilesName, FoldersDoNotShadowFilesAtTheEnd) {
  TestDirectory dir;
  std::filesystem::create_directory("Sig.txt");
  put_file("sig.txt", "");
  EXPECT_EQ(resolve_name("SIG.TXT"), "sig.txt");
  std::filesystem::create_directory("Out.txt");
  EXPECT_EQ(resolve_name("OUT.TXT"), "Out.txt") << "a folder alone is taken, to be refused";
  std::filesystem::create_symlink("missing", "link.txt");
  EXPECT_EQ(resolve_name("LINK.TXT"), "link.txt") << "a dangling link names a file";
  EXPECT_EQ(resolve_name("SIG.TXT/"), "Sig.txt/");
}

}  // namespace

// Generates the exploration test cases "Tessaly_TestCases" for the exploration
// plug-in: for the models Six, Yas and TrainStation a scene with its meshes and
// neighbourhood, and the 2-D, 3-D and reduced-intrinsic exploration files that
// its panel loads.
// Usage: zov_testcasegen <output folder>   (the folder is replaced)

#include "TestCaseGenerator.h"
#include "TestCaseModel.h"

#include "ge/GeBlasThreads.h"

#include <filesystem>
#include <iostream>

namespace {

bool generate(const std::string& folder)
{
  // Every case is generated even after one failed, so that the log names every failure.
  bool ok = true;
  auto run = [&ok](bool done) { ok = done && ok; };

  const TestCaseModel six = TestCaseModel::six();
  TestCaseGenerator sixCase(six, folder, 7, std::cout);
  run(sixCase.ready());
  if (sixCase.ready()) {
    run(sixCase.writeScene());
    run(sixCase.writeExploration2D("exploration56.exf", 5, 6));
    run(sixCase.writeExploration2D("exploration34.exf", 3, 4));
    run(sixCase.writeExploration3D(0, 1, 2));
    run(sixCase.writeExploration3D(3, 4, 5));
    run(sixCase.writeReducedIntrinsic());
  }

  const TestCaseModel yas = TestCaseModel::yas();
  TestCaseGenerator yasCase(yas, folder, 13, std::cout);
  run(yasCase.ready());
  if (yasCase.ready()) {
    run(yasCase.writeScene());
    run(yasCase.writeExploration2D("exploration01.exf", 0, 1));
    run(yasCase.writeExploration2D("exploration23.exf", 2, 3));
    run(yasCase.writeExploration3D(0, 1, 2));
    run(yasCase.writeExploration3D(10, 11, 12));
  }

  const TestCaseModel trainStation = TestCaseModel::trainStation();
  TestCaseGenerator trainStationCase(trainStation, folder, 1, std::cout);
  run(trainStationCase.ready());
  if (trainStationCase.ready()) {
    run(trainStationCase.writeScene());
    run(trainStationCase.writeReducedIntrinsic());
  }
  return ok;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "usage: zov_testcasegen <output folder>" << std::endl;
    return 2;
  }
  // One OpenBLAS thread throughout: the files do not depend on how sums were
  // split between threads, and the systems are too small to gain from more.
  const GeBlasThreads oneThread(0);
  // Written beside the folder and moved in place whole, so that a failed run
  // leaves no half folder behind.
  const std::filesystem::path folder = argv[1];
  const std::filesystem::path partial = folder.string() + ".partial";
  std::error_code error;
  std::filesystem::remove_all(partial, error);
  if (!generate(partial.string())) {
    std::filesystem::remove_all(partial, error);
    std::cerr << "zov_testcasegen: generation failed" << std::endl;
    return 1;
  }
  std::filesystem::remove_all(folder, error);
  std::filesystem::rename(partial, folder, error);
  if (error) {
    std::cerr << "zov_testcasegen: cannot move " << partial << " to " << folder << ": " << error.message() << std::endl;
    return 1;
  }
  return 0;
}

// The game's own content folder passes the content check: this guards everybody's content.
#include <gtest/gtest.h>

#include "platform/content/ContentLoader.h"

namespace sundae::test {
namespace {

TEST(ContentFolderTest, TheGameContentPassesTheCheck) {
  const ContentReport report = ContentLoader::Check(SUNDAE_SOURCE_DIR "/content");
  for (const ContentFault& f : report.faults()) ADD_FAILURE() << f.ToString();
  EXPECT_GT(report.templateCount, 0u);
  EXPECT_GT(report.sceneCount, 0u);
}

}  // namespace
}  // namespace sundae::test

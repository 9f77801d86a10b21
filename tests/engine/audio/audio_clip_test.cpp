#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

TEST(LazyClip, IsMadeOnceOnFirstUseForAllItsCopies) {
  int made = 0;
  LazyClip lazy("MaleThanku", [&made] {
    ++made;
    auto clip = std::make_shared<AudioClip>();
    clip->name = "MaleThanku";
    clip->samples.assign(22050, 1);
    return ClipPtr(clip);
  });
  const LazyClip copy = lazy;  // NOLINT(performance-unnecessary-copy-initialization): copies are under test
  EXPECT_EQ(lazy.name(), "MaleThanku");
  EXPECT_FALSE(copy.made());
  EXPECT_EQ(made, 0);

  ClipPtr first = copy.get();
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->length(), 1.0f);
  EXPECT_EQ(lazy.get(), first);
  EXPECT_TRUE(lazy.made());
  EXPECT_EQ(made, 1);
}

TEST(LazyClip, AMadeClipAndAnEmptyOneNeedNoMaker) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "Horn";
  const LazyClip ready = ClipPtr(clip);
  EXPECT_TRUE(ready.made());
  EXPECT_EQ(ready.name(), "Horn");
  EXPECT_EQ(ready.get(), clip);

  const LazyClip none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(none.name(), "");
}

}  // namespace
}  // namespace ks

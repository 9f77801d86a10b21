/*
 * Checks data the renderer works from, without creating a window or a renderer: material
 * properties, texture pixels, the table of quality levels, the rain's drop count and the row flip
 * for screenshots. Materials and textures carry a version that grows with a change, so a holder of
 * an older number can tell that its copy is stale. The quality tests compare neighbouring levels,
 * so an edit to one level has to fit the levels on both sides.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/quality.h"
#include "engine/render/rain_effect.h"
#include "engine/render/screenshot.h"

namespace ks {
namespace {

TEST(Material, NamedPropertiesReadBackByNameAndKind) {
  Material m(Vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(m.color(), Vec4(0.2f, 0.4f, 0.6f, 1.0f));
  // The constructor's colour is an ordinary property under this name, so both ways of reading must
  // agree.
  EXPECT_EQ(m.GetColor("_Color"), m.color());
  const auto decal = Texture::Solid({1, 0, 0, 1});
  m.SetColor("_FaceColor", {1, 1, 0, 1});
  m.SetFloat("_Glossiness", 0.7f);
  m.SetTexture("_1Decal", decal);
  m.SetFloat("_PlateNumber", 42.0f);  // names the game makes up are kept too
  EXPECT_EQ(m.GetColor("_FaceColor"), Vec4(1, 1, 0, 1));
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.7f);
  EXPECT_EQ(m.GetTexture("_1Decal"), decal);
  EXPECT_FLOAT_EQ(m.GetFloat("_PlateNumber"), 42.0f);
  // Absent names and names of another kind read as the fallback.
  EXPECT_EQ(m.GetColor("_Missing", Vec4(9)), Vec4(9));
  EXPECT_FLOAT_EQ(m.GetFloat("_FaceColor", -1.0f), -1.0f);
  EXPECT_EQ(m.GetTexture("_Glossiness"), nullptr);
  EXPECT_FALSE(m.HasProperty("_color"));  // names are case-sensitive
  // Setting again replaces, even with another kind.
  m.SetColor("_Glossiness", {0, 0, 0, 1});
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness", -1.0f), -1.0f);
  // Names come in the order they were first set: _Glossiness keeps its third place after changing
  // kind, and the failed read of _Missing added nothing.
  EXPECT_EQ(m.propertyNames(),
            (std::vector<std::string>{"_Color", "_FaceColor", "_Glossiness", "_1Decal", "_PlateNumber"}));
  m.RemoveProperty("_FaceColor");
  EXPECT_FALSE(m.HasProperty("_FaceColor"));
}

TEST(Material, EveryChangeBumpsTheVersion) {
  Material m;
  EXPECT_EQ(m.color(), Vec4(1.0f));
  uint32_t v = m.version();
  m.SetFloat("_A", 1.0f);
  EXPECT_GT(m.version(), v);
  v = m.version();
  m.RemoveProperty("_Nothing");
  // Removing a name that is not there changes nothing, so the version must stay put.
  EXPECT_EQ(m.version(), v);
  m.RemoveProperty("_A");
  EXPECT_GT(m.version(), v);
  EXPECT_NE(Material().id(), m.id());
}

TEST(Texture, PixelsMustMatchTheSize) {
  // Four bytes a pixel: 2 × 2 needs 16, so 15 is one short.
  EXPECT_THROW(Texture::FromPixels(2, 2, std::vector<uint8_t>(15)), std::invalid_argument);
  EXPECT_THROW(Texture::RenderTarget(0, 16), std::invalid_argument);
  const auto t = Texture::FromPixels(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  const uint32_t v = t->version();
  // New pixels may bring a new size; the byte count is checked against the size passed here, 1 × 1
  // × 4 = 4.
  t->SetPixels(1, 1, {9, 9, 9, 9});
  EXPECT_GT(t->version(), v);
  EXPECT_EQ(t->width(), 1);
  // Channels are rounded, not cut off: 0.5 × 255 = 127.5 becomes 128.
  EXPECT_EQ(Texture::Solid({1, 0.5f, 0, 1})->pixels(), (std::vector<uint8_t>{255, 128, 0, 255}));
  const auto target = Texture::RenderTarget(256, 128);
  EXPECT_TRUE(target->isRenderTarget());
  EXPECT_TRUE(target->pixels().empty());
}

TEST(Quality, EveryLevelCostsAtLeastTheOneBelow) {
  const auto& levels = QualitySettings::levels();
  EXPECT_EQ(levels[0].shadowMapSize, 0);  // the fastest level draws no shadows
  // Starts at 1 because each level is compared with the one below. Draw distance and effect
  // density must strictly grow; the other settings may stay equal between neighbours.
  for (int i = 1; i < QualitySettings::kLevelCount; ++i) {
    const QualityLevel &lo = levels[i - 1], &hi = levels[i];
    EXPECT_GE(hi.shadowMapSize, lo.shadowMapSize) << i;
    EXPECT_GE(hi.shadowDistance, lo.shadowDistance) << i;
    EXPECT_GE(hi.shadowFilterTaps, lo.shadowFilterTaps) << i;
    EXPECT_GT(hi.drawDistance, lo.drawDistance) << i;
    EXPECT_GE(hi.msaaSamples, lo.msaaSamples) << i;
    EXPECT_GE(hi.maxPointLights, lo.maxPointLights) << i;
    EXPECT_GT(hi.effectDensity, lo.effectDensity) << i;
    EXPECT_LE(hi.maxPointLights, 16) << i;  // the lit shader's array size
  }
  EXPECT_GT(levels[5].msaaSamples, 1);
  EXPECT_EQ(levels[5].effectDensity, 1.0f);
  // From Beautiful up edges are smoothed one way or the other, never both (the post pass over a
  // multisampled picture would only blur it).
  for (int i = 0; i < QualitySettings::kLevelCount; ++i) {
    const QualityLevel& l = levels[i];
    EXPECT_FALSE(l.postAntiAlias && l.msaaSamples > 1) << i;
    if (i >= 4) {
      EXPECT_TRUE(l.postAntiAlias || l.msaaSamples > 1) << i;
    }
    // The scale is a fraction of full size: zero would leave no picture.
    EXPECT_GT(l.minRenderScale, 0.0f) << i;
    EXPECT_LE(l.minRenderScale, 1.0f) << i;
    if (i > 0) {
      EXPECT_GE(l.minRenderScale, levels[i - 1].minRenderScale) << i;
    }
  }
}

TEST(Quality, SetQualityLevelClampsAndReportsChanges) {
  QualitySettings q;
  EXPECT_EQ(q.level(), QualitySettings::kDefaultLevel);
  std::vector<int> seen;
  auto sub = q.levelChanged.Subscribe([&](int l) { seen.push_back(l); });
  q.SetQualityLevel(5);
  q.SetQualityLevel(5);
  q.SetQualityLevel(-3);
  q.SetQualityLevel(99);
  // Only real changes are reported: the second 5 is silent, -3 is clamped to 0 and 99 to 5.
  EXPECT_EQ(seen, (std::vector<int>{5, 0, 5}));
  EXPECT_EQ(q.current().name, "Fantastic");
  EXPECT_EQ(QualitySettings::LevelName(0), "Fastest");
}

TEST(Quality, RainFollowsDensityAndLevel) {
  RainEffect rain;
  const auto& levels = QualitySettings::levels();
  // Full rain needs both factors at their top: the effect's default density and level 5's
  // effectDensity of 1. Halving the density halves the drops.
  EXPECT_EQ(rain.DropCount(levels[5]), RainEffect::kMaxDrops);
  EXPECT_LT(rain.DropCount(levels[0]), rain.DropCount(levels[3]));
  rain.density = 0.5f;
  EXPECT_EQ(rain.DropCount(levels[5]), RainEffect::kMaxDrops / 2);
  rain.density = -1.0f;
  // A negative density counts as none, so the result can serve as a count.
  EXPECT_EQ(rain.DropCount(levels[5]), 0);
}

TEST(Screenshot, FlipRowsReversesRowOrder) {
  // 2 × 3 pixels of 3 bytes; odd row count leaves the middle row where it is.
  std::vector<uint8_t> p = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6};
  // A row is 2 × 3 = 6 bytes, so the first six trade places with the last six. Pixels keep their
  // order within a row: 5 still comes before 6.
  FlipRows(p, 2, 3, 3);
  EXPECT_EQ(p, (std::vector<uint8_t>{5, 5, 5, 6, 6, 6, 3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}));
  // A 2 × 2 picture of 3 bytes a pixel needs 12 bytes. With only 3 the buffer is left as it was,
  // since swapping rows would run past its end.
  std::vector<uint8_t> tooShort = {1, 2, 3};
  FlipRows(tooShort, 2, 2, 3);
  EXPECT_EQ(tooShort, (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace ks

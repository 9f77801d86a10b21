#pragma once
// Where analytics events go once the game lets them out. The analytics service decides when
// (progression at once, named events on Flush); a sink only delivers them.
#include "packages/analytics/analytics_event.h"

namespace ks {

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // Takes the event; it may be held until Flush.
  virtual void Write(const AnalyticsEvent& event) = 0;
  // Delivers everything written so far.
  virtual void Flush() = 0;
};

// For runs that keep no analytics at all.
class NullAnalyticsSink : public AnalyticsSink {
 public:
  void Write(const AnalyticsEvent&) override {}
  void Flush() override {}
};

}  // namespace ks

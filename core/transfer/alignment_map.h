// The arithmetic of an alignment mode over the job's six digits: the byte
// map derived from them, and where each element and byte goes in the sink
// and comes from in the source. The transfer engine and the verify report
// work with it; the mode letters and their texts are core/job/alignment.h.
#pragma once

#include <array>
#include <cstdint>

#include "core/base/state/job_params.h"

namespace rw {

// Checks the six digits and computes elmnt_rd_msk and almnt. 0 or -1; on
// refusal almnt keeps its previous contents.
int derive_alignment(JobParams& job);

// Forward mapping: the first sink address of the write element made from
// read element e (e counted from top_adrs).
int32_t element_sink_start(const JobParams& job, int32_t e);

// Forward mapping of one element: write element byte k receives read element
// byte almnt[k], or a hole (-1) where almnt[k] is -1. Only elmnt_wt entries
// of wt are set.
void map_element(const JobParams& job, const std::array<int16_t, 4>& rd,
                 std::array<int16_t, 4>& wt);

// Inverse mapping for a verify report: the source address (counted from
// top_adrs) of sink address w. Where the sink byte is fed by no source byte
// (almnt[k] == -1) the result is computed with -1 all the same;
// sink_byte_is_hole tells the caller so.
int32_t sink_to_source(const JobParams& job, int32_t w);
bool sink_byte_is_hole(const JobParams& job, int32_t w);

}  // namespace rw

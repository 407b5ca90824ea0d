// The report VORTAN.OUT and the result file T4.DAT: the initial data as read, the banner
// of a full-rank system, then either the no-reaction lines or the summary and one line
// per reaction, and finally the numbers of species and of reactions.
#pragma once

#include <cstdint>

#include "vortan/chemical_system.h"
#include "vortan/reactions.h"

namespace vortan {

// The title, the element header and one line per species in input order.
void write_initial_data(const ChemicalSystem& system);
// Written when every pivot step found a pivot.
void write_banner();
// The outcome when no species lies outside the basis; the rank stands before ELEMENTOS.
void write_no_reactions(std::int32_t nesp, std::int32_t rank);
// The counts, the rank and the heading of the reaction lines.
void write_summary(std::int32_t nesp, std::int32_t rank, std::int32_t nreac);
// One reaction line; its layout and statement follow the number of left terms.
void write_reaction(const NameCell& species, const Reaction& reaction);
// Opens, writes and closes T4.DAT.
void write_species_and_reactions(std::int32_t nesp, std::int32_t nreac);

}  // namespace vortan

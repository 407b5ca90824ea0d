// The two energy tables of ideal's reports: the energies of the liquid at T and X (mechanical
// mixture, mixing, solution) and the partial properties at X (pure Si and Ge, partial
// energies of Si and Ge). Each table is one write through its fixed layout, in one of two
// frame styles: equals signs and hyphens (IDEAL.o) or the filled-square byte 0xFE (IDEAL.out).
#pragma once

namespace ideal {

enum class Frame { equals_signs, blocks };

// The energies table (10 records): T, X and, at X, the mechanical-mixture, mixing and
// solution energies in kJ/mol.
void write_energies_table(int unit, Frame frame, float temp, float xge, float greac, float gmez, float gsol,
                          int statement);

// The partial-properties table (9 records): X, the pure liquids' energies and the partial
// molar energies of Si and Ge at X, in kJ/mol.
void write_partial_properties_table(int unit, Frame frame, float xge, float gsi0, float gge0, float gsip,
                                    float ggep, int statement);

}  // namespace ideal

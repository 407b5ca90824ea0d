#!/usr/bin/env bash
# Writes the text form of a thermochemical database (a BASE.DAT) of N lines to standard
# output, as the converter reads it: species, phase, formation enthalpy, entropy,
# heat-capacity coefficients and the temperature range, with DOS line ends; every
# seventh line carries a source note that runs past the 128 columns of a record.
set -euo pipefail
count=${1:?usage: make-base-dat.sh NUMBER-OF-LINES}
awk -v count="$count" 'BEGIN {
  n = split("Si(l) Ge(l) SiO2(s) GeO2(s) CO2(g) H2O(g) N2(g) Al2O3(s) MgSiO3(s) SiCl4(g) " \
            "GeCl4(g) CaO(s) Fe2O3(s) TiO2(s) SiC(s) Si2N2O(s) GeS(g)", species, " ")
  srand(1985)
  for (k = 1; k <= count; k++) {
    line = sprintf("%-12s%6d  %s %14.3f %10.4f %10.4f %12.5E %12.5E %8.2f %8.2f",
                   species[1 + (k - 1) % n], k, substr("SLG", 1 + k % 3, 1),
                   -rand() * 1e6, rand() * 300, rand() * 100, rand() * 1e-4,
                   -rand() * 1e6, 298.15, 1000 + int(rand() * 3000))
    if (k % 7 == 0) line = line "  ! assessed " 1950 + int(rand() * 70) ", with the Si-Ge liquid data"
    printf "%s\r\n", line
  }
}'

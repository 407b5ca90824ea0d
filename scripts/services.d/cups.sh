# A private CUPS print server for the printed-copy tests, sourced by scripts/run-tests. It
# listens only on a socket in a folder of its own, and its default printer "printed" (A4
# paper, printable to its edges) writes every job, as the PDF it received, to one file
# there. A second printer, "letter", does the same with Letter paper and a printable area
# three quarters of an inch inside its edges; a test makes it the user's default through
# PRINTER. The tests find the server in QAVELOR_TEST_CUPS_SERVER and the printed files in
# QAVELOR_TEST_PRINTED and QAVELOR_TEST_PRINTED_LETTER; the programs under test are
# pointed at it through CUPS_SERVER. Stopped by its PID at the end.
cups_dir=$(mktemp -d)
chmod 755 "$cups_dir"
mkdir -p "$cups_dir"/{etc/ppd,state,cache,spool/tmp,log,out}
chmod 755 "$cups_dir/etc"
chmod 1777 "$cups_dir/out"

cat >"$cups_dir/etc/cupsd.conf" <<CONF
Listen $cups_dir/cups.sock
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel info
MaxLogSize 0
DefaultAuthType None
<Location />
  Order allow,deny
  Allow from @LOCAL
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order allow,deny
    Allow from @LOCAL
  </Limit>
</Policy>
CONF

cat >"$cups_dir/etc/cups-files.conf" <<CONF
ServerRoot $cups_dir/etc
StateDir $cups_dir/state
CacheDir $cups_dir/cache
RequestRoot $cups_dir/spool
TempDir $cups_dir/spool/tmp
ErrorLog $cups_dir/log/error_log
AccessLog $cups_dir/log/access_log
PageLog $cups_dir/log/page_log
Printcap $cups_dir/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice Yes
User lp
Group lp
SystemGroup root
CONF

# A printer that passes PDF through (cups-filters' pdftopdf) to its output file.
cat >"$cups_dir/pdf-to-file.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PDFFILE.PPD"
*Manufacturer: "Qavelor"
*Product: "(PDF to file)"
*ModelName: "PDF to file"
*ShortNickName: "PDF to file"
*NickName: "PDF to file (tests)"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
PPD
# The Letter printer: the same with Letter as its default paper and wide margins.
sed -e 's/^\*Default\(PageSize\|PageRegion\|ImageableArea\|PaperDimension\): A4/*Default\1: Letter/' \
    -e 's|^\*ImageableArea Letter/Letter: .*|*ImageableArea Letter/Letter: "54 54 558 738"|' \
    -e 's/^\*PCFileName: .*/*PCFileName: "LETTER.PPD"/' \
    "$cups_dir/pdf-to-file.ppd" >"$cups_dir/letter-to-file.ppd"

cups_conf=(-c "$cups_dir/etc/cupsd.conf" -s "$cups_dir/etc/cups-files.conf")
cupsd -t "${cups_conf[@]}" >"$cups_dir/log/check" 2>&1 || true
cupsd -f "${cups_conf[@]}" >"$cups_dir/log/cupsd.out" 2>&1 &
cups_pid=$!
cleanups+=("kill $cups_pid; wait $cups_pid; rm -rf $cups_dir")
cups_ready=no
for _ in $(seq 1 200); do
  if CUPS_SERVER="$cups_dir/cups.sock" lpstat -r >/dev/null 2>&1; then cups_ready=yes; break; fi
  kill -0 "$cups_pid" 2>/dev/null || break
  sleep 0.05
done
if [ "$cups_ready" = yes ] &&
   CUPS_SERVER="$cups_dir/cups.sock" lpadmin -p printed -E -v "file://$cups_dir/out/printed.pdf" \
     -P "$cups_dir/pdf-to-file.ppd" -o printer-error-policy=abort-job 2>"$cups_dir/log/lpadmin" &&
   CUPS_SERVER="$cups_dir/cups.sock" lpadmin -d printed 2>>"$cups_dir/log/lpadmin" &&
   CUPS_SERVER="$cups_dir/cups.sock" lpadmin -p letter -E -v "file://$cups_dir/out/letter.pdf" \
     -P "$cups_dir/letter-to-file.ppd" -o printer-error-policy=abort-job 2>>"$cups_dir/log/lpadmin"; then
  export QAVELOR_TEST_CUPS_SERVER="$cups_dir/cups.sock"
  export QAVELOR_TEST_PRINTED="$cups_dir/out/printed.pdf"
  export QAVELOR_TEST_PRINTED_LETTER="$cups_dir/out/letter.pdf"
  echo "CUPS on $QAVELOR_TEST_CUPS_SERVER (pid $cups_pid), printing to $QAVELOR_TEST_PRINTED"
else
  echo "The test print server did not start:" >&2
  cat "$cups_dir/log/cupsd.out" "$cups_dir/log/error_log" "$cups_dir/log/lpadmin" >&2 2>/dev/null
  exit 1
fi
# The default printer is the server's: none named by the environment.
unset LPDEST PRINTER

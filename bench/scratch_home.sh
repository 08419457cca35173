# A scratch TVKHOME for the comparison runs (sourced, not run): the default
# configuration that $TVK writes, with every quality notice switched off (the
# begin and end lines that -n writes stay; with the notice texts a kernel's
# report would run to gigabytes), long names not wrapped, and C headers read
# as C++ or not.
#
#   scratch_home DIR Yes|No     # sets and exports TVKHOME=DIR/
scratch_home() {
  local dir=$1 headers_as_cpp=$2
  rm -rf "$dir"; mkdir -p "$dir"
  export TVKHOME=$dir/
  unset TVKCFGHOME TVKDEBUG TVKCLASSMF POSIXLY_CORRECT
  "$TVK" -hs >/dev/null 2>&1 || true
  if [ ! -s "$dir/tvk.cfg" ]; then
    echo "tvk wrote no configuration into $dir" >&2
    exit 2
  fi
  sed -i -E "s/^(Quality Notice [0-9]+ +: )Yes/\1No/; s/^(Wrap long names in reports +: ).*/\1No/;
    s/^(Treat C headers as C\+\+ +: ).*/\1$headers_as_cpp/" "$dir/tvk.cfg"
}

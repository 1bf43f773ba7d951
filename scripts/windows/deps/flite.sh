#!/usr/bin/env bash
# flite, static, only what the pronunciation generator uses: the core (without
# sockets, audio devices or voices), the CMU lexicon with its letter-to-sound
# rules, and the US English reading of numbers and letters. The headers go to
# include/flite/ and the libraries to lib/, as Debian's flite1-dev lays them out.
version=2.2-5
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
src=$(debian_source flite "$version")
# Debian's .debian.tar.xz of flite is missing from the archive; the code needs
# none of it, and apt checked the .orig.tar.gz against the .dsc.
tarball=$src/flite_${version%-*}.orig.tar.gz
[ -s "$tarball" ] || { echo "flite.sh: $tarball was not downloaded" >&2; exit 1; }
rm -rf "$workdir/flite" "$workdir/obj"
mkdir -p "$workdir/flite" "$prefix/include/flite" "$prefix/lib"
tar -xzf "$tarball" -C "$workdir/flite" --strip-components=1
flite=$workdir/flite
# The header's snprintf stand-in is for Microsoft's compiler; MinGW has snprintf.
sed -i '/^#ifdef _WIN32$/{N;s/^#ifdef _WIN32\n#define snprintf/#if defined(_WIN32) \&\& defined(_MSC_VER)\n#define snprintf/}' \
  "$flite/include/cst_file.h"

# library NAME FILES...: compiles the files and archives them as PREFIX/lib/libNAME.a.
library() {
  local name=$1 objects=() jobs_list=() f
  shift
  mkdir -p "$workdir/obj/$name"
  for f in "$@"; do
    objects+=("$workdir/obj/$name/$(basename "${f%.c}").o")
    jobs_list+=("$f" "${objects[-1]}")
  done
  printf '%s\0' "${jobs_list[@]}" | xargs -0 -n 2 -P "$jobs" sh -c \
    '"$0" -O2 -w -DCST_NO_SOCKETS -DCST_AUDIO_NONE -I"$1" -c "$2" -o "$3"' "$host-gcc-posix" "$flite/include"
  rm -f "$prefix/lib/lib$name.a"
  "$host-ar" rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

core=$flite/src
library flite \
  "$core"/utils/cst_{alloc,error,string,wchar,tokenstream,val,features,endian,socket,val_const,val_user,args,url}.c \
  "$core"/utils/cst_mmap_none.c "$core"/utils/cst_file_stdio.c \
  "$core"/audio/{auclient,auserver,audio,au_streaming,au_none}.c \
  "$core"/regex/*.c "$core"/hrg/*.c "$core"/lexicon/*.c "$core"/stats/*.c "$core"/synth/*.c "$core"/speech/*.c \
  "$core"/wavesynth/*.c "$core"/cg/*.c
lang=$flite/lang
library flite_cmulex "$lang"/cmulex/cmu_{lts_rules,lts_model,lex,lex_entries,lex_data,postlex}.c
library flite_usenglish "$lang"/usenglish/us_{int_accent_cart,int_tone_cart,f0_model,dur_stats,durz_cart,f0lr}.c \
  "$lang"/usenglish/us_{phoneset,ffeatures,phrasing_cart,gpos,text,expand,nums_cart,aswd,pos_cart}.c \
  "$lang"/usenglish/usenglish.c
cp "$flite"/include/*.h "$prefix/include/flite/"

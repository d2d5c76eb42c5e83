#!/usr/bin/env bash
# Gathers every translatable text into po/kradin.pot: the programs' texts (marked with Translate,
# TranslateIn and N_), the desktop entries, the metainfo and the file type's comment.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git ls-files '*.cpp' '*.h' | grep -v -e '^tests/' -e '^bench/' -e '^fuzz/' -e '^assets/' \
    > "$work/sources"
common=(--from-code=UTF-8 --package-name=kradin --msgid-bugs-address=developers@kradin.github.io
    --add-comments=TRANSLATORS --sort-by-file)
xgettext "${common[@]}" -L C++ --keyword= --keyword=Translate --keyword=TranslateIn:1c,2 \
    --keyword=N_ --keyword=NC_:1c,2 --keyword=Translated -f "$work/sources" -o "$work/code.pot"
xgettext "${common[@]}" -L Desktop data/*.desktop.in -o "$work/desktop.pot"
xgettext "${common[@]}" --its=/usr/share/gettext/its/metainfo.its data/*.metainfo.xml.in \
    -o "$work/metainfo.pot"
xgettext "${common[@]}" --its=/usr/share/gettext/its/shared-mime-info.its \
    data/io.github.kradin.Kradin.xml.in -o "$work/mime.pot"
msgcat --use-first "$work/code.pot" "$work/desktop.pot" "$work/metainfo.pot" "$work/mime.pot" \
    | sed 's/^"Content-Type: text\/plain; charset=CHARSET\\n"/"Content-Type: text\/plain; charset=UTF-8\\n"/' \
    > po/kradin.pot
echo "po/kradin.pot: $(grep -c '^msgid ' po/kradin.pot) entries (the header among them)"

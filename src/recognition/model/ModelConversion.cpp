/*
 * Turns a binary model definition into text by reading it into the library's own structure and
 * writing that out again; a failure comes back as a message that names the file.
 */
#include "recognition/model/ModelConversion.h"

#include <QDir>
#include <QFile>

// The model-definition reader and writer of the PocketSphinx library, which
// its installed headers do not declare.
extern "C" {
struct bin_mdef_s;
struct cmd_ln_s;
bin_mdef_s *bin_mdef_read(cmd_ln_s *config, const char *filename);
int bin_mdef_write_text(bin_mdef_s *m, const char *filename);
int bin_mdef_free(bin_mdef_s *m);
}

QString writeTextModelDefinition(const QString &binaryMdef, const QString &textMdef)
{
    bin_mdef_s *mdef = bin_mdef_read(nullptr, QFile::encodeName(binaryMdef).constData());
    if (!mdef)
        return QStringLiteral("The speech model file %1 could not be read.").arg(QDir::toNativeSeparators(binaryMdef));
    const int written = bin_mdef_write_text(mdef, QFile::encodeName(textMdef).constData());
    // Freed before the result is looked at, so that a failed write releases it as well.
    bin_mdef_free(mdef);
    if (written < 0)
        return QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(textMdef));
    return {};
}

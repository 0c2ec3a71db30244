/*
 * Picks the toolbar or search-button icon for a TIcone: the image compiled into the resources when
 * it exists, otherwise a standard icon of the current style.
 */
#include "ui/icones.h"

#include <QApplication>
#include <QFile>
#include <QStyle>

QIcon IconeCadastro(TIcone icone)
{
    struct Item {
        const char *arquivo;
        QStyle::StandardPixmap padrao;
    };
    static const Item itens[] = {
        {"inclui", QStyle::SP_FileIcon},           {"altera", QStyle::SP_FileDialogDetailedView},
        {"cancela", QStyle::SP_DialogCancelButton}, {"grava", QStyle::SP_DialogSaveButton},
        {"exclui", QStyle::SP_TrashIcon},          {"localiza", QStyle::SP_FileDialogContentsView},
        {"ok", QStyle::SP_DialogOkButton},
    };
    // The enum value indexes the table, so entries must keep enumerator order; for example, Grava
    // is 3, giving "grava" and ":/resources/icons/cad_grava.png".
    const Item &item = itens[static_cast<int>(icone)];
    const QString caminho = QStringLiteral(":/resources/icons/cad_%1.png").arg(QLatin1String(item.arquivo));
    if (QFile::exists(caminho))
        return QIcon(caminho);
    return QApplication::style()->standardIcon(item.padrao);
}

#pragma once
#include <QIcon>

// Images of the record toolbar and search button (resources/icons/cad_*.png,
// compiled into the program); a standard icon of the style stands in when
// the image is not linked in.
enum class TIcone { Inclui, Altera, Cancela, Grava, Exclui, Localiza, OK };

QIcon IconeCadastro(TIcone icone);

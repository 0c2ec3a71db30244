#pragma once

class QObject;
class QWidget;

// Operation codes on menu items, actions and controls. A control that needs a
// right carries its code (a nine-digit number; 0 = no right needed) through
// DefineOperacao, the only way to tag one, and DesabilitaOperacoes reads it
// back with OperacaoDe.
void DefineOperacao(QObject *item, int codigo);
int OperacaoDe(const QObject *item);

// Applies the session's permissions to every tagged item of `janela`: all of
// them disabled (unless the installation honours the whole-access server),
// then, for a user other than "PORTA ABERTA", each one enabled when its code
// is granted and not denied. Items without a code (or with 0) keep the state
// their window gave them.
void DesabilitaOperacoes(QWidget *janela);

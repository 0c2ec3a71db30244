-- Uniform requests of the personnel system, read by the uniforms reminder:
-- a request (not a return) with items sent but not yet received.
CREATE TABLE dbfolha.folSolicitacaoFardamento (
    idSolicitacaoFardamento integer PRIMARY KEY,
    idFuncionario           integer NOT NULL REFERENCES dbfolha.folFuncionario(idFuncionario),
    idLocalMovimento        integer,
    flDevolucao             smallint NOT NULL DEFAULT 0,
    dtCadastro              timestamp(3)
);

CREATE TABLE dbfolha.folFardamentoSolicitacao (
    idFardamentoSolicitacao integer PRIMARY KEY,
    idSolicitacaoFardamento integer NOT NULL REFERENCES dbfolha.folSolicitacaoFardamento(idSolicitacaoFardamento),
    idItem                  integer,
    nnQtd                   integer,
    nnQtdEnviada            integer,
    dsMedida                varchar(20),
    dtEnviada               timestamp(3),
    dtRecebida              timestamp(3),
    idUsuarioEnvia          integer,
    idUsuarioRecebe         integer
);
CREATE INDEX ixFardamentoSolicitacao ON dbfolha.folFardamentoSolicitacao(idSolicitacaoFardamento);

-- The personnel system's own column for the employee's CPF (11 digits),
-- which the CPF update checks against.
ALTER TABLE dbfolha.folFuncionario ADD COLUMN cpf varchar(11);
CREATE INDEX ixFuncionarioCpf ON dbfolha.folFuncionario(cpf);

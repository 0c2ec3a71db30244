-- Shared reference tables of the corporate database: security, organisation,
-- people, versions, messages, working hours and parameters.
-- Conventions of the embedded schema:
--   keys INTEGER PRIMARY KEY AUTOINCREMENT (new keys assigned by the engine,
--   never one a deleted row had: windows address rows by key);
--   texts VARCHAR(n) COLLATE NOCASE (the server's case-insensitive collation);
--   date-times DATETIME stored as text 'yyyy-MM-dd HH:mm:ss.zzz';
--   flags BIT (0/1); pictures BLOB.

CREATE TABLE tbgEmpresa (
    idEmpresa       INTEGER PRIMARY KEY AUTOINCREMENT,
    nmFantasia      VARCHAR(100) COLLATE NOCASE NOT NULL,
    nmRazaoSocial   VARCHAR(150) COLLATE NOCASE,
    idLogomarca     INTEGER,
    flDesativado    BIT NOT NULL DEFAULT 0
);

CREATE TABLE tbgFilial (
    idFilial                INTEGER PRIMARY KEY AUTOINCREMENT,
    nmFilial                VARCHAR(100) COLLATE NOCASE NOT NULL,
    idEmpresa               INTEGER NOT NULL REFERENCES tbgEmpresa(idEmpresa),
    idFilialAdministrativa  INTEGER,
    flDesativada            BIT DEFAULT 0
);
CREATE INDEX ixFilialEmpresa ON tbgFilial(idEmpresa);

CREATE TABLE tbgRegional (
    idRegional  INTEGER PRIMARY KEY AUTOINCREMENT,
    nmRegional  VARCHAR(100) COLLATE NOCASE NOT NULL
);

CREATE TABLE tbgPessoa (
    idPessoa    INTEGER PRIMARY KEY AUTOINCREMENT,
    nmPessoa    VARCHAR(150) COLLATE NOCASE NOT NULL,
    cdCPF       VARCHAR(11)
);
CREATE INDEX ixPessoaNome ON tbgPessoa(nmPessoa);

CREATE TABLE tbgDepartamento (
    idDepartamento  INTEGER PRIMARY KEY AUTOINCREMENT,
    nmDepartamento  VARCHAR(100) COLLATE NOCASE NOT NULL,
    idResponsavel   INTEGER REFERENCES tbgPessoa(idPessoa)
);

CREATE TABLE segUsuario (
    idPessoa                        INTEGER PRIMARY KEY REFERENCES tbgPessoa(idPessoa),
    nmLogin                         VARCHAR(50) COLLATE NOCASE NOT NULL UNIQUE,
    dsSenha                         VARCHAR(100),
    dtInativo                       DATETIME,
    dtVencimentoSenha               DATETIME,
    idFilial                        INTEGER REFERENCES tbgFilial(idFilial),
    idDepartamento                  INTEGER REFERENCES tbgDepartamento(idDepartamento),
    flBurlaLimiteHorarioExpediente  BIT NOT NULL DEFAULT 0,
    dtTentativaLogin                DATETIME,
    dtUltimoAcesso                  DATETIME,
    idFuncionarioKadro              INTEGER
);

CREATE TABLE SegGrupo (
    idGrupo     INTEGER PRIMARY KEY AUTOINCREMENT,
    nmGrupo     VARCHAR(100) COLLATE NOCASE NOT NULL,
    flExclusao  BIT NOT NULL DEFAULT 0
);

CREATE TABLE segUsuarioGrupo (
    idPessoa    INTEGER NOT NULL REFERENCES segUsuario(idPessoa),
    idGrupo     INTEGER NOT NULL REFERENCES SegGrupo(idGrupo),
    PRIMARY KEY (idPessoa, idGrupo)
);
CREATE INDEX ixUsuarioGrupoGrupo ON segUsuarioGrupo(idGrupo);

CREATE TABLE SegOperacao (
    idOperacao  INTEGER PRIMARY KEY AUTOINCREMENT,
    cdOperacao  VARCHAR(20) COLLATE NOCASE NOT NULL UNIQUE,
    dsOperacao  VARCHAR(200) COLLATE NOCASE
);

CREATE TABLE SegOperacaoGrupo (
    idGrupo     INTEGER NOT NULL REFERENCES SegGrupo(idGrupo),
    idOperacao  INTEGER NOT NULL REFERENCES SegOperacao(idOperacao),
    PRIMARY KEY (idGrupo, idOperacao)
);

CREATE TABLE segVisibilidadeFilial (
    idUsuario   INTEGER NOT NULL REFERENCES segUsuario(idPessoa),
    idFilial    INTEGER NOT NULL REFERENCES tbgFilial(idFilial),
    PRIMARY KEY (idUsuario, idFilial)
);
CREATE INDEX ixVisibilidadeFilial ON segVisibilidadeFilial(idFilial);

CREATE TABLE segSistema (
    idSistema   INTEGER PRIMARY KEY AUTOINCREMENT,
    nmSistema   VARCHAR(50) COLLATE NOCASE NOT NULL,
    flAtiva     BIT NOT NULL DEFAULT 1
);

CREATE TABLE segVersaoSistema (
    idVersaoSistema     INTEGER PRIMARY KEY AUTOINCREMENT,
    idSistema           INTEGER NOT NULL REFERENCES segSistema(idSistema),
    nnVersao1           INTEGER NOT NULL CHECK (nnVersao1 BETWEEN 0 AND 99),
    nnVersao2           INTEGER NOT NULL CHECK (nnVersao2 BETWEEN 0 AND 99),
    nnVersao3           INTEGER NOT NULL CHECK (nnVersao3 BETWEEN 0 AND 99),
    nnVersao4           INTEGER NOT NULL CHECK (nnVersao4 BETWEEN 0 AND 99),
    dsVersao            TEXT,
    dtLancamento        DATETIME,
    flAtiva             BIT NOT NULL DEFAULT 1,
    flVersaoMinima      BIT NOT NULL DEFAULT 0,
    dsArquivoOrigem1    VARCHAR(500),
    dsArquivoOrigem2    VARCHAR(500),
    dsArquivoDestino    VARCHAR(500),
    dsParametros        VARCHAR(500),
    dsWebOrigem1        VARCHAR(500),
    dsWebOrigem2        VARCHAR(500),
    dsHashSHA256        VARCHAR(64)   -- digest of the installer, checked before it is run
);
CREATE INDEX ixVersaoSistema ON segVersaoSistema(idSistema, flAtiva);

CREATE TABLE segImagemSistemas (
    idImagem            INTEGER PRIMARY KEY AUTOINCREMENT,
    imgLogin            BLOB,
    imgPrincipal        BLOB,
    cdCorLabels         VARCHAR(30),
    nmFantasiaEmpresa   VARCHAR(100) COLLATE NOCASE,
    dtInicio            DATETIME,
    dtFim               DATETIME
);

CREATE TABLE segUsuarioBloqueioAvisos (
    idBloqueio          INTEGER PRIMARY KEY AUTOINCREMENT,
    idUsuario           INTEGER NOT NULL REFERENCES segUsuario(idPessoa),
    idTipoAviso         INTEGER NOT NULL,
    flApenasNotifica    BIT NOT NULL DEFAULT 0,
    qtBloqueia          INTEGER,
    qtVisto             INTEGER,
    nnQtdDias           INTEGER
);

CREATE TABLE segConexao (
    idConexao   INTEGER PRIMARY KEY AUTOINCREMENT,
    idPessoa    INTEGER NOT NULL,
    nmLogin     VARCHAR(50) COLLATE NOCASE,
    nmSistema   VARCHAR(50) COLLATE NOCASE,
    nnVersao    VARCHAR(20),
    dtConexao   DATETIME NOT NULL
);

-- Messages to users
CREATE TABLE tbgMensagem (
    idMensagem          INTEGER PRIMARY KEY AUTOINCREMENT,
    dsTitulo            VARCHAR(200) COLLATE NOCASE NOT NULL,
    dsMensagem          TEXT,
    dtCadastro          DATETIME,
    nnTipoMensagem      INTEGER NOT NULL DEFAULT 1 CHECK (nnTipoMensagem IN (1, 2, 3)),
    dtInicioCirculacao  DATETIME,
    dtFimCirculacao     DATETIME,
    flAtiva             BIT NOT NULL DEFAULT 1
);

CREATE TABLE tbgDestinatarioMensagem (
    idDestinatarioMensagem  INTEGER PRIMARY KEY AUTOINCREMENT,
    idMensagem              INTEGER NOT NULL REFERENCES tbgMensagem(idMensagem),
    idGrupo                 INTEGER,
    idUsuario               INTEGER,
    idFilial                INTEGER
);
CREATE INDEX ixDestinatarioMensagem ON tbgDestinatarioMensagem(idMensagem);

CREATE TABLE tbgMensagemLida (
    idMensagemLida  INTEGER PRIMARY KEY AUTOINCREMENT,
    idMensagem      INTEGER NOT NULL REFERENCES tbgMensagem(idMensagem),
    idUsuario       INTEGER NOT NULL,
    dtLeitura       DATETIME
);
CREATE INDEX ixMensagemLida ON tbgMensagemLida(idMensagem, idUsuario);

CREATE TABLE tbgArquivoMensagem (
    idArquivoMensagem   INTEGER PRIMARY KEY AUTOINCREMENT,
    idMensagem          INTEGER NOT NULL REFERENCES tbgMensagem(idMensagem),
    nmArquivo           VARCHAR(300) NOT NULL
);

-- Working hours and parameters
CREATE TABLE tbgHorarioDeTrabalho (
    idHorarioDeTrabalho INTEGER PRIMARY KEY AUTOINCREMENT,
    nmHorarioDeTrabalho VARCHAR(100) COLLATE NOCASE,
    flDomingo BIT NOT NULL DEFAULT 0, flSegunda BIT NOT NULL DEFAULT 0, flTerca BIT NOT NULL DEFAULT 0,
    flQuarta BIT NOT NULL DEFAULT 0, flQuinta BIT NOT NULL DEFAULT 0, flSexta BIT NOT NULL DEFAULT 0,
    flSabado BIT NOT NULL DEFAULT 0,
    dsHoraIniDomingo VARCHAR(5), dsHoraFimDomingo VARCHAR(5),
    dsHoraIniSegunda VARCHAR(5), dsHoraFimSegunda VARCHAR(5),
    dsHoraIniTerca VARCHAR(5), dsHoraFimTerca VARCHAR(5),
    dsHoraIniQuarta VARCHAR(5), dsHoraFimQuarta VARCHAR(5),
    dsHoraIniQuinta VARCHAR(5), dsHoraFimQuinta VARCHAR(5),
    dsHoraIniSexta VARCHAR(5), dsHoraFimSexta VARCHAR(5),
    dsHoraIniSabado VARCHAR(5), dsHoraFimSabado VARCHAR(5)
);

CREATE TABLE tbgSolicitacaoHoraExtra (
    idSolicitacaoHoraExtra  INTEGER PRIMARY KEY AUTOINCREMENT,
    idUsuarioSolicita       INTEGER NOT NULL,
    tempoSolicitado         DATETIME,
    idStatus                INTEGER NOT NULL DEFAULT 1,
    dsMotivo                VARCHAR(500),
    dtCadastro              DATETIME
);

CREATE TABLE cntParametro (
    idParametro INTEGER PRIMARY KEY AUTOINCREMENT,
    nmParametro VARCHAR(100) COLLATE NOCASE,
    vlInteger   INTEGER,
    vlBoolean   BIT,
    vlTexto     VARCHAR(500),
    vlDecimal   DECIMAL(18,4)
);
CREATE INDEX ixParametroNome ON cntParametro(nmParametro);

-- Views
CREATE VIEW vwPessoa AS
    SELECT idPessoa, nmPessoa, cdCPF FROM tbgPessoa;

CREATE VIEW vwUsuario AS
    SELECT U.idPessoa AS idUsuario, P.nmPessoa AS nmUsuario, U.nmLogin, U.dtInativo, U.idPessoa, P.nmPessoa
    FROM segUsuario U JOIN tbgPessoa P ON P.idPessoa = U.idPessoa;

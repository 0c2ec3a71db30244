#pragma once
#include <QFile>
#include <QtGlobal>

// Dates read from the database become local date-times (TConsulta), one
// conversion per value. Without TZ in the environment the C library of Linux
// looks at /etc/localtime again on every such conversion, which made reading
// a list of a few thousand rows twice as slow as the query itself; naming the
// same file once lets it keep the zone. Call first thing in main(), before
// any date is converted. Nothing changes where TZ is set or on other systems.
inline void FixaFusoHorarioDoSistema()
{
#ifdef Q_OS_LINUX
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
}

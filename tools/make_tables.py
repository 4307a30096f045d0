#!/usr/bin/python3
"""Writes the sample tables of examples/tables/ with Debian's python3-dbf
(apt-get install python3-dbf; run with the system's /usr/bin/python3).

CUSTOMER.DBF  dBase III with a memo file (0x83, CUSTOMER.DBT): C, D, N, L, M
LONGCHAR.DBF  Clipper's long character field (C 300)
MANY.DBF      60 character fields: more than one screen holds
PARTS.DBF     Visual FoxPro (0x30) with types a screen does not offer (I, B)
NOTES.DBF     FoxPro with a memo file (0xF5, NOTES.FPT)
"""
import datetime
import os
import sys

import dbf

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'examples', 'tables')
os.makedirs(out, exist_ok=True)


def table(name, fields, kind, rows):
    for ext in ('.DBF', '.DBT', '.FPT'):
        path = os.path.join(out, name + ext)
        if os.path.exists(path):
            os.remove(path)
    t = dbf.Table(os.path.join(out, name + '.DBF'), fields, dbf_type=kind)
    t.open(dbf.READ_WRITE)
    for row in rows:
        t.append(row)
    t.close()


table('CUSTOMER', 'NAME C(25); CITY C(20); BORN D; BALANCE N(8,2); ACTIVE L; NOTES M; VISITS N(5,0)', 'db3', [
    ('Ada Lovelace', 'London', datetime.date(1815, 12, 10), 1234.5, True, 'Wrote the first program.', 12),
    ('Grace Hopper', 'New York', datetime.date(1906, 12, 9), -7.25, False, '', 3),
])
table('LONGCHAR', 'CODE C(4); REMARK C(300)', 'clp', [('A1', 'Long remark ' + 'x' * 288)])
table('MANY', '; '.join('FIELD%02d C(10)' % i for i in range(1, 61)), 'db3',
      [tuple('v%02d' % i for i in range(1, 61))])
table('PARTS', 'NAME C(10); PRICE N(6,2); QTY I; RATE B', 'vfp', [('Tea', 3.5, 4, 0.5)])
table('NOTES', 'TITLE C(12); BODY M', 'fp', [('First', 'A FoxPro memo.'), ('Second', '')])

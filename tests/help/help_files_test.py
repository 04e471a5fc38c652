#!/usr/bin/env python3
"""The help project as the build writes it: a viewer decodes the contents and the index by the
language the project declares (0x804, code page 936), so both must be written in that code page,
and the compiler must not re-encode the index itself. The pages' paragraphs wrap in a viewer
that breaks lines only at blanks (xchm). Usage: help_files_test.py MAKE_PAGES"""
import glob, os, re, subprocess, sys, tempfile

failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

with tempfile.TemporaryDirectory() as out:
    subprocess.run([sys.executable, sys.argv[1], out], check=True)
    for project in ('help_a.hhp', 'help.hhp'):
        options = open(os.path.join(out, project), 'rb').read().decode('gbk', 'replace').splitlines()
        check('Language=0x804' in options, f'{project} declares no Chinese (PRC) language')
        check('Binary Index=No' in options, f'{project} lets the compiler re-encode the index')
        check('Title=苇舟资产评估系统 帮助' in options, f'{project} has no title in code page 936')
    for sitemap, names in (('toc.hhc', ['项目', '新建', '标准项目', '定义报告范稿']),
                           ('index.hhk', ['标准项目', '增加页数'])):
        data = open(os.path.join(out, sitemap), 'rb').read()
        try:
            text = data.decode('gbk')
        except UnicodeDecodeError as e:
            failures.append(f'{sitemap} is not in code page 936: {e}')
            continue
        for name in names:
            check(f'value="{name}"' in text or f'value="范稿：{name}"' in text, f'{sitemap} lacks {name}')
        try:
            data.decode('utf-8')
            failures.append(f'{sitemap} is UTF-8, which a viewer shows as mojibake')
        except UnicodeDecodeError:
            pass
    # the contents nest as the menu does: 标准项目 inside 新建 inside 项目
    toc = open(os.path.join(out, 'toc.hhc'), encoding='gbk').read()
    path = [toc.find(f'value="{n}"') for n in ('项目', '新建', '标准项目')]
    check(-1 not in path and path == sorted(path) and toc.count('<UL>', path[0], path[2]) == 2,
          'the contents do not nest 项目 > 新建 > 标准项目')

    # no run of text without a blank wider than a narrow viewer (40 characters of 13 pixels)
    pages = glob.glob(os.path.join(out, '*.html'))
    long_paragraphs = 0
    for page in pages:
        for paragraph in re.findall(r'<p>(.*?)</p>', open(page, encoding='utf-8').read(), re.S):
            text = re.sub(r'<[^>]+>', '', paragraph)
            long_paragraphs += len(text) > 40
            run = max(text.split(), key=len, default='')
            check(len(run) <= 40, f'{os.path.basename(page)} does not wrap: {run}')
    # a check that finds nothing to look at has not checked the wrapping
    check(len(pages) >= 10, f'only {len(pages)} help pages were written')
    check(long_paragraphs >= 10, f'only {long_paragraphs} paragraphs longer than a line were found')

for f in failures:
    print('FAILED:', f)
sys.exit(1 if failures else 0)

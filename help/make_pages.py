#!/usr/bin/env python3
"""Writes the help pages (one per menu command) and the two help projects into OUT from pages.txt."""
import html, os, sys

src, out = os.path.dirname(os.path.abspath(__file__)), sys.argv[1]
os.makedirs(out, exist_ok=True)
pages = []
for line in open(os.path.join(src, 'pages.txt'), encoding='utf-8'):
    line = line.strip()
    if not line or line.startswith('#'):
        continue
    name, title, body = line.split('|', 2)
    pages.append((name, title, body))

def page(title, body):
    return ('<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8">'
            f'<title>{html.escape(title)}</title></head><body><h2>{html.escape(title)}</h2>{body}</body></html>\n')

links = ''.join(f'<li><a href="{n}.html">{html.escape(t)}</a></li>' for n, t, _ in pages)
with open(os.path.join(out, 'index.html'), 'w', encoding='utf-8') as f:
    f.write(page('苇舟资产评估系统 帮助', '<p>主窗口总在最前面。在主窗口上松开任意鼠标键，或点工具栏的“主菜单”按钮，打开菜单。'
                 'Ctrl+D 显示或隐藏明细表，Ctrl+E 插入一行，Ctrl+R 删除一行，Ctrl+B 打开本帮助。</p><ul>' + links + '</ul>'))
for n, t, b in pages:
    with open(os.path.join(out, n + '.html'), 'w', encoding='utf-8') as f:
        # "\\n" in a body starts a new paragraph
        paragraphs = ''.join('<p>' + html.escape(p) + '</p>' for p in b.split('\\n'))
        f.write(page(t, paragraphs + '<p><a href="index.html">返回目录</a></p>'))
toc = ''.join(f'<LI><OBJECT type="text/sitemap"><param name="Name" value="{html.escape(t)}"><param name="Local" value="{n}.html"></OBJECT>\n'
              for n, t, _ in [('index', '目录', '')] + pages)
with open(os.path.join(out, 'toc.hhc'), 'w', encoding='utf-8') as f:
    f.write('<HTML><BODY><UL>\n' + toc + '</UL></BODY></HTML>\n')
for chm in ('help_a', 'help'):
    with open(os.path.join(out, chm + '.hhp'), 'w', encoding='utf-8') as f:
        f.write(f'[OPTIONS]\nCompiled file={chm}.chm\nContents file=toc.hhc\nDefault topic=index.html\n'
                'Title=苇舟资产评估系统 帮助\nLanguage=0x804\n\n[FILES]\nindex.html\n'
                + ''.join(n + '.html\n' for n, _, _ in pages))

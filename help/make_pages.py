#!/usr/bin/env python3
"""Writes the help pages (one per menu command) and the two help projects into OUT from pages.txt."""
import html, os, re, sys

src, out = os.path.dirname(os.path.abspath(__file__)), sys.argv[1]
os.makedirs(out, exist_ok=True)
pages = []
for line in open(os.path.join(src, 'pages.txt'), encoding='utf-8'):
    line = line.strip()
    if not line or line.startswith('#'):
        continue
    name, title, body = line.split('|', 2)
    pages.append((name, title, body))

# Viewers built on wxHTML (xchm) break lines only at spaces: a blank after each clause's punctuation
# lets a paragraph of Chinese wrap at the window's edge instead of running off to the right.
def breakable(text):
    return re.sub(r'([，。；：！？、])(?=[^”’）】」\s])', r'\1 ', text)

def page(title, body):
    return ('<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8">'
            f'<title>{html.escape(title)}</title></head><body><h2>{html.escape(title)}</h2>{body}</body></html>\n')

links = ''.join(f'<li><a href="{n}.html">{html.escape(t)}</a></li>' for n, t, _ in pages)
with open(os.path.join(out, 'index.html'), 'w', encoding='utf-8') as f:
    f.write(page('苇舟资产评估系统 帮助', '<p>' + breakable('主窗口总在最前面。在主窗口上松开任意鼠标键，或点工具栏的“主菜单”按钮，打开菜单。'
                 'Ctrl+D 显示或隐藏明细表，Ctrl+E 插入一行，Ctrl+R 删除一行，Ctrl+B 打开本帮助。') + '</p><ul>' + links + '</ul>'))
for n, t, b in pages:
    with open(os.path.join(out, n + '.html'), 'w', encoding='utf-8') as f:
        # "\\n" in a body starts a new paragraph
        paragraphs = ''.join('<p>' + breakable(html.escape(p)) + '</p>' for p in b.split('\\n'))
        f.write(page(t, paragraphs + '<p><a href="index.html">返回目录</a></p>'))
# The contents and the index are read in the code page of the language the project declares
# (0x804, Chinese (PRC): code page 936), not as UTF-8: viewers decode them by that declaration.
ENCODING, LANGUAGE = 'gbk', '0x804'
def item(name, local=None):
    target = f'<param name="Local" value="{local}.html">' if local else ''
    return f'<LI><OBJECT type="text/sitemap"><param name="Name" value="{html.escape(name)}">{target}</OBJECT>\n'
def write_sitemap(name, body):
    with open(os.path.join(out, name), 'w', encoding=ENCODING) as f:
        f.write('<HTML><HEAD><meta http-equiv="Content-Type" content="text/html; charset=gb2312"></HEAD>'
                '<BODY><UL>\n' + body + '</UL></BODY></HTML>\n')
# The contents follow the menu: "项目 > 新建 > 标准项目" is the page 标准项目 in the book 新建 of the
# book 项目 (a book is opened once, where its first page comes).
def contents():
    tree = {}
    for n, t, _ in pages:
        node = tree
        for part in t.split(' > '):
            node = node.setdefault(part, {'': None})
        node[''] = n
    def walk(node):
        return ''.join(item(part, child['']) + (f'<UL>\n{walk(child)}</UL>\n' if len(child) > 1 else '')
                       for part, child in node.items() if part)
    return item('目录', 'index') + walk(tree)
write_sitemap('toc.hhc', contents())
# the index lists each command by its last menu word, so that 标准项目 is found without its path
# (in the code page's order, which is the pinyin order for common characters)
index = sorted(((t.split(' > ')[-1], n) for n, t, _ in pages), key=lambda e: e[0].encode(ENCODING))
write_sitemap('index.hhk', ''.join(item(w, n) for w, n in index))
for chm in ('help_a', 'help'):
    with open(os.path.join(out, chm + '.hhp'), 'w', encoding=ENCODING) as f:
        f.write(f'[OPTIONS]\nCompiled file={chm}.chm\nContents file=toc.hhc\nIndex file=index.hhk\n'
                # the compiler's binary index would re-encode the keywords from its own locale's code
                # page and spoil them; without it viewers read index.hhk as the contents
                'Binary Index=No\n'
                f'Default topic=index.html\nTitle=苇舟资产评估系统 帮助\nLanguage={LANGUAGE}\n\n[FILES]\nindex.html\n'
                + ''.join(n + '.html\n' for n, _, _ in pages))

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AlbumIndex</name>
    <message>
        <source>%1
の下層にあるフォルダから画像を1枚づつ抜き出しmenuフォルダの作成を行ないます。
menuフォルダを作成してよろしいですか？</source>
        <translation>%1
The first picture of each folder below it will be copied into a new menu folder.
Make the menu folder?</translation>
    </message>
    <message>
        <source>確認：menuフォルダの作成</source>
        <translation>Confirm: make the menu folder</translation>
    </message>
    <message>
        <source>既存のmenuフォルダを消去し、新しいmenuフォルダを作成します。</source>
        <translation>The existing menu folder will be erased and a new one made.</translation>
    </message>
    <message>
        <source>すでにmenuフォルダが存在します</source>
        <translation>A menu folder already exists</translation>
    </message>
    <message>
        <source>フォルダではない「menu」という名前のファイルがあります。
このファイルをごみ箱に移し、新しいmenuフォルダを作成します。</source>
        <translation>There is a file named “menu” that is not a folder.
It will be moved to the trash and a new menu folder made.</translation>
    </message>
    <message>
        <source>すでにmenuという名前のファイルが存在します</source>
        <translation>A file named menu already exists</translation>
    </message>
    <message>
        <source>画像ファイルの検出が出来ませんでしたので、menuフォルダの作成を中止します。</source>
        <translation>No pictures were found, so the menu folder is not made.</translation>
    </message>
    <message>
        <source>画像ファイル未検出！</source>
        <translation>No pictures found!</translation>
    </message>
    <message>
        <source>menuフォルダを作成できませんでした。
%1</source>
        <translation>The menu folder could not be made.
%1</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>エラー：menuフォルダの作成</source>
        <translation>Error: making the menu folder</translation>
    </message>
    <message>
        <source>次のフォルダの画像をmenuフォルダにコピーできませんでした。</source>
        <translation>The pictures of these folders could not be copied into the menu folder.</translation>
    </message>
    <message>
        <source>「%1」の%2：%3</source>
        <translation>%2 in “%1”: %3</translation>
    </message>
    <message>
        <source>ほかのフォルダの画像はコピーしました。</source>
        <translation>The pictures of the other folders were copied.</translation>
    </message>
    <message>
        <source>コピーできた画像がないため、menuフォルダの作成を中止します。</source>
        <translation>No picture could be copied, so the menu folder is not made.</translation>
    </message>
    <message>
        <source>menuフォルダの作成</source>
        <translation>Making the menu folder</translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>フォルダが存在しません。menuフォルダを再作成する必要があります。</source>
        <translation>The folder does not exist. The menu folder needs to be made again.</translation>
    </message>
    <message>
        <source>エラー </source>
        <translation>Error </translation>
    </message>
    <message>
        <source>%1&#x3000;の下層に「menu」フォルダは存在しません。</source>
        <translation>There is no “menu” folder in %1.</translation>
    </message>
    <message>
        <source>menuは存在しません</source>
        <translation>No menu folder</translation>
    </message>
    <message>
        <source>画像ファイル(BMP,JPG,GIF)</source>
        <translation>Pictures (BMP, JPG, GIF)</translation>
    </message>
    <message>
        <source>ファイルを開く</source>
        <translation>Open file</translation>
    </message>
    <message numerus="yes">
        <source>ほか%nフォルダ</source>
        <translation>
            <numerusform>and %n more folder</numerusform>
            <numerusform>and %n more folders</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Browse</name>
    <message numerus="yes">
        <source>%1バイト</source>
        <translation>
            <numerusform>%1 byte</numerusform>
            <numerusform>%1 bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n枚&#x3000;&#x3000;Page&#x3000;%1 / %2</source>
        <translation>
            <numerusform>%n picture  Page %1 / %2</numerusform>
            <numerusform>%n pictures  Page %1 / %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Catalogue</name>
    <message>
        <source>カタログ印刷 (A5サイズ）</source>
        <translation>Catalogue print (A5)</translation>
    </message>
    <message>
        <source>表示中のページのみカタログ印刷</source>
        <translation>Only the page shown</translation>
    </message>
    <message>
        <source>フォルダ内のすべてのページをカタログ印刷</source>
        <translation>Every page of the folder</translation>
    </message>
    <message>
        <source>途中でのキャンセルはできません。<byte value="xd"/>時間に余裕のある時使用可。</source>
        <translation>Cannot be cancelled once started.<byte value="xd"/>Use it when you have time.</translation>
    </message>
    <message>
        <source>カタログ印刷</source>
        <translation>Catalogue print</translation>
    </message>
    <message>
        <source>カタログ印刷</source>
        <comment>button face</comment>
        <translation>Print</translation>
    </message>
    <message>
        <source>アルバム印刷</source>
        <translation>Album print</translation>
    </message>
    <message>
        <source>%1/%2 ページを印刷しています…</source>
        <translation>Printing page %1/%2…</translation>
    </message>
    <message>
        <source>%1/%2 ページをPDFに書き出しています…</source>
        <translation>Writing page %1/%2 to PDF…</translation>
    </message>
    <message>
        <source>PDFで保存</source>
        <translation>Save as
PDF</translation>
    </message>
    <message>
        <source>カタログをPDF保存します。</source>
        <translation>Save the catalogue as PDF</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>「%1」を保存できませんでした。
%2</source>
        <translation>“%1” could not be saved.
%2</translation>
    </message>
    <message>
        <source>撮影日時</source>
        <translation>Date taken</translation>
    </message>
    <message>
        <source>年</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>月</source>
        <translation>M</translation>
    </message>
    <message>
        <source>日</source>
        <translation>D</translation>
    </message>
    <message numerus="yes">
        <source>印刷されなかった %1/%3 から %2/%3 までの %n 枚のシートを、まとめてPDFファイルとして保存しますか？</source>
        <translation>
            <numerusform>Save the sheet that was not printed, %1/%3 to %2/%3, as a PDF file?</numerusform>
            <numerusform>Save the %n sheets that were not printed, %1/%3 to %2/%3, together as a PDF file?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>kestrov-album: 不明なオプションです: %1
使い方は「kestrov-album --help」で表示できます。
</source>
        <translation>kestrov-album: unknown option: %1
Try &apos;kestrov-album --help&apos; for more information.
</translation>
    </message>
    <message>
        <source>kestrov-album: 指定できるフォルダまたは画像ファイルは一つだけです: %1
使い方は「kestrov-album --help」で表示できます。
</source>
        <translation>kestrov-album: only one folder or picture can be given: %1
Try &apos;kestrov-album --help&apos; for more information.
</translation>
    </message>
    <message>
        <source>使い方: kestrov-album [フォルダ | 画像ファイル]
フォルダの写真（JPEG・BMP・GIF）を20枚ずつのサムネイルで表示するフォトアルバムです。

  フォルダ        そのフォルダを開いて起動します
  画像ファイル    その画像のフォルダを開き、画像のあるページを表示して名前に印を付けます
  （指定がなければ、起動したフォルダを開きます）

  -h, --help      この説明を表示して終了します
  -V, --version   版数を表示して終了します
</source>
        <translation>Usage: kestrov-album [FOLDER | PICTURE]
A photo album that shows the JPEG, BMP and GIF pictures of a folder as pages of 20 thumbnails.

  FOLDER          start in that folder
  PICTURE         start in the picture&apos;s folder, on the page that holds it, its name marked
  (with neither, the album starts in the folder it was started from)

  -h, --help      show this help and exit
  -V, --version   show the version and exit
</translation>
    </message>
    <message>
        <source>Kestrovフォトアルバム Ver.2.26
</source>
        <translation>Kestrov Photo Album 2.26
</translation>
    </message>
    <message>
        <source>指定されたフォルダまたはファイルが見つからないか、読み込めません。
%1

起動したフォルダを開きます。</source>
        <translation>The folder or file given cannot be found or read.
%1

The album opens the folder it was started from.</translation>
    </message>
    <message>
        <source>Kestrovフォトアルバム</source>
        <translation>Kestrov Photo Album</translation>
    </message>
    <message>
        <source>指定されたファイルはアルバムに表示されません。
表示されるのは拡張子が jpg・bmp・gif の画像ファイルです。
%1

そのファイルのあるフォルダを開きます。</source>
        <translation>The album does not show the file given.
It shows pictures whose names end in jpg, bmp or gif.
%1

The album opens the folder that holds the file.</translation>
    </message>
</context>
<context>
    <name>Faces</name>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>menu作成</source>
        <translation>Make menu</translation>
    </message>
    <message>
        <source>スライドショー</source>
        <translation>Slideshow</translation>
    </message>
    <message>
        <source>カタログ印刷</source>
        <translation>Catalogue print</translation>
    </message>
    <message>
        <source>設定印刷ウイザード</source>
        <translation>Layout print wizard</translation>
    </message>
    <message>
        <source>プリンター設定</source>
        <translation>Printer setup</translation>
    </message>
    <message>
        <source>ファイルマネージャ</source>
        <translation>File manager</translation>
    </message>
    <message>
        <source>連番リネーム</source>
        <translation>Sequential rename</translation>
    </message>
    <message>
        <source>再読込</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>ファイルの読込に
失敗しました</source>
        <translation>The file could
not be read</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>ファイルマネージャ</source>
        <translation>File manager</translation>
    </message>
    <message>
        <source>複数ファイルの操作</source>
        <translation>Several files</translation>
    </message>
    <message>
        <source>画像をクリックして、画像を選択してください。選択された画像をもう一度クリックすると選択が解除されます。</source>
        <translation>Click pictures to select them. Click a selected picture again to deselect it.</translation>
    </message>
    <message>
        <source>一括選択</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>選択済みファイル</source>
        <translation>Selected files</translation>
    </message>
    <message>
        <source>選択ファイル</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>画像以外もすべて表示</source>
        <translation>Show all files</translation>
    </message>
    <message>
        <source>ページ内</source>
        <translation>On this page</translation>
    </message>
    <message>
        <source>フォルダ内</source>
        <translation>In the folder</translation>
    </message>
    <message>
        <source>選択クリア</source>
        <translation>Deselect</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>新規フォルダの作成</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>選択済&#x3000;%1枚</source>
        <translation>%1 selected</translation>
    </message>
    <message>
        <source>このフォルダには、設定印刷ウイザードにて使用中のファイルが存在します。
設定印刷ウイザード上のファイルをクリアした後、実行できます。</source>
        <translation>This folder holds files the layout print wizard is using.
Clear the wizard&apos;s pictures first.</translation>
    </message>
    <message>
        <source>ファイルマネージャを実行出来ません</source>
        <translation>The file manager cannot start</translation>
    </message>
    <message>
        <source>システムファイルなどを移動・削除してしまうとOSの再インストールが必要になります。
初心者は「キャンセル」推奨。</source>
        <translation>Moving or deleting system files can make it necessary to reinstall the operating system.
If unsure, choose “Cancel”.</translation>
    </message>
    <message>
        <source>確認：画像以外のファイルも表示します</source>
        <translation>Confirm: show files other than pictures</translation>
    </message>
    <message>
        <source>ファイルマネージャ&#x3000;作動中</source>
        <translation>File manager (active)</translation>
    </message>
    <message>
        <source>保存先フォルダに同名のファイルが存在します。どちらかのファイル名を変更後、実行してください。</source>
        <translation>The destination folder already has a file of the same name. Rename one of them, then try again.</translation>
    </message>
    <message>
        <source>移動先フォルダに同名のファイルが存在します。どちらかのファイル名を変更後、実行してください。
ファイル名の変更には「連番リネーム」をご使用されると便利です。</source>
        <translation>The destination folder already has a file of the same name. Rename one of them, then try again.
“Sequential rename” is a handy way to rename files.</translation>
    </message>
    <message>
        <source>同名ファイルが存在します</source>
        <translation>A file of the same name exists</translation>
    </message>
    <message>
        <source>要注意：ファイルの完全削除</source>
        <translation>Caution: deleting files for good</translation>
    </message>
    <message>
        <source>処理できなかったファイルがあります</source>
        <translation>Some files could not be handled</translation>
    </message>
    <message>
        <source>保存</source>
        <comment>could not be …</comment>
        <translation>saved</translation>
    </message>
    <message>
        <source>移動</source>
        <comment>could not be …</comment>
        <translation>moved</translation>
    </message>
    <message>
        <source>削除</source>
        <comment>could not be …</comment>
        <translation>deleted</translation>
    </message>
    <message>
        <source>ゴミ箱へ移動</source>
        <comment>could not be …</comment>
        <translation>moved to the trash</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>ほか&#x3000;%1個</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>移動先のフォルダが見つかりません。</source>
        <translation>The destination folder cannot be found.</translation>
    </message>
    <message>
        <source>保存先のフォルダが見つかりません。</source>
        <translation>The destination folder cannot be found.</translation>
    </message>
    <message>
        <source>プログラムの終了により中断しました。</source>
        <translation>Stopped because the program was closing.</translation>
    </message>
    <message numerus="yes">
        <source>%n枚&#x3000;Page&#x3000;%1 / %2</source>
        <translation>
            <numerusform>%n file  Page %1 / %2</numerusform>
            <numerusform>%n files  Page %1 / %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>選択された&#x3000;%n個のファイルを保存します。 保存先のフォルダを選択してください。</source>
        <translation>
            <numerusform>Save the selected file: choose the folder to save it in</numerusform>
            <numerusform>Save the %n selected files: choose the folder to save them in</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>選択された&#x3000;%n個のファイルを移動します。 移動先のフォルダを選択してください。</source>
        <translation>
            <numerusform>Move the selected file: choose the folder to move it to</numerusform>
            <numerusform>Move the %n selected files: choose the folder to move them to</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>選択された&#x3000;%n個のファイルを完全に削除（ゴミ箱には保存されません）します。
 
「はい」：完全に削除&#x3000;「いいえ」：ゴミ箱行き&#x3000;「キャンセル」：実行せずに中止</source>
        <translation>
            <numerusform>The selected file will be deleted for good (not moved to the trash).
 
“Yes”: delete for good   “No”: move to the trash   “Cancel”: do nothing</numerusform>
            <numerusform>The %n selected files will be deleted for good (not moved to the trash).
 
“Yes”: delete for good   “No”: move to the trash   “Cancel”: do nothing</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1個のうち&#x3000;%n個のファイルを%2できませんでした。
これらのファイルは元の場所に残り、選択されたままです。</source>
        <translation>
            <numerusform>%n file of %1 could not be %2.
It stays where it was and remains selected.</numerusform>
            <numerusform>%n files of %1 could not be %2.
They stay where they were and remain selected.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Folders</name>
    <message>
        <source>には画像ファイル（JPEG,BMP,GIF）以外のファイル,もしくはサブフォルダが含まれています。</source>
        <translation>holds files other than pictures (JPEG, BMP, GIF), or subfolders.</translation>
    </message>
    <message>
        <source>推奨：「キャンセル」</source>
        <translation>Recommended: “Cancel”</translation>
    </message>
    <message>
        <source>確認：フォルダの削除</source>
        <translation>Confirm: delete the folder</translation>
    </message>
    <message>
        <source>フォルダの削除は慎重に行なってください。最悪の場合、ＯＳの再インストールが必要になります。</source>
        <translation>Delete folders with care. At worst, the operating system may need reinstalling.</translation>
    </message>
    <message>
        <source>削除できません</source>
        <translation>Cannot delete</translation>
    </message>
    <message>
        <source>このフォルダ内のファイルは、設定印刷ウイザードにて使用中のため、現在削除することはできません。</source>
        <translation>Files in this folder are in use by the layout print wizard, so it cannot be deleted now.</translation>
    </message>
    <message>
        <source>ルートフォルダ、ホームフォルダ、およびホームフォルダを含むフォルダは削除できません。</source>
        <translation>The root folder, your home folder and the folders that hold it cannot be deleted.</translation>
    </message>
    <message>
        <source>確認：フォルダの移動</source>
        <translation>Confirm: move the folder</translation>
    </message>
    <message>
        <source>フォルダの移動は慎重に行なってください。最悪の場合、ＯＳの再インストールが必要になります。</source>
        <translation>Move folders with care. At worst, the operating system may need reinstalling.</translation>
    </message>
    <message>
        <source>移動できません</source>
        <translation>Cannot move</translation>
    </message>
    <message>
        <source>このフォルダ内のファイルは、設定印刷ウイザードにて使用中のため、現在移動することはできません。</source>
        <translation>Files in this folder are in use by the layout print wizard, so it cannot be moved now.</translation>
    </message>
    <message>
        <source>ルートフォルダ、ホームフォルダ、およびホームフォルダを含むフォルダは移動できません。</source>
        <translation>The root folder, your home folder and the folders that hold it cannot be moved.</translation>
    </message>
    <message>
        <source>確認：フォルダ名の変更</source>
        <translation>Confirm: rename the folder</translation>
    </message>
    <message>
        <source>フォルダ名の変更は慎重に行なってください。最悪の場合、ＯＳの再インストールが必要になります。</source>
        <translation>Rename folders with care. At worst, the operating system may need reinstalling.</translation>
    </message>
    <message>
        <source>フォルダ名の変更はできません</source>
        <translation>Cannot rename the folder</translation>
    </message>
    <message>
        <source>このフォルダ内のファイルは、設定印刷ウイザードにて使用中のため、現在フォルダ名を変更することはできません。</source>
        <translation>Files in this folder are in use by the layout print wizard, so it cannot be renamed now.</translation>
    </message>
    <message>
        <source>ルートフォルダ、ホームフォルダ、およびホームフォルダを含むフォルダは名前の変更できません。</source>
        <translation>The root folder, your home folder and the folders that hold it cannot be renamed.</translation>
    </message>
    <message>
        <source>%1&#x3000;をフォルダごと移動します。 移動先を選択してください。</source>
        <translation>Move %1 with everything in it: choose the destination</translation>
    </message>
    <message>
        <source>%1&#x3000;をフォルダごと保存します。 保存先を選択してください。</source>
        <translation>Save %1 with everything in it: choose the destination</translation>
    </message>
    <message>
        <source>新しいフォルダを作成します。 フォルダの作成先を選択してください。</source>
        <translation>New folder: choose where to make it</translation>
    </message>
    <message>
        <source>フォルダ名 &apos;%1&apos; を変更します
新しいフォルダ名を入力してください</source>
        <translation>Renaming the folder &apos;%1&apos;
Type the folder&apos;s new name</translation>
    </message>
    <message>
        <source>フォルダ名の変更</source>
        <translation>Rename folder</translation>
    </message>
    <message>
        <source>新しいフォルダ名を入力してください</source>
        <translation>Type the new folder&apos;s name</translation>
    </message>
    <message>
        <source>フォルダの作成</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>フォルダ名に「/」は使えません。また「.」「..」という名前は付けられません。</source>
        <translation>A folder name cannot contain “/”, and cannot be “.” or “..”.</translation>
    </message>
    <message>
        <source>この位置に新規フォルダを作成することはできません!</source>
        <translation>A new folder cannot be made here!</translation>
    </message>
    <message>
        <source>新規フォルダの作成拒否</source>
        <translation>New folder refused</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Kestrovフォトアルバム&#x3000;Ver.2.26   &#x3000;画像ダブルクリック：原寸表示</source>
        <translation>Kestrov Photo Album  Ver.2.26     Double-click a picture: natural size</translation>
    </message>
    <message>
        <source>Kestrovフォトアルバムを終了します。</source>
        <translation>Quit Kestrov Photo Album.</translation>
    </message>
    <message>
        <source>終了確認</source>
        <translation>Confirm quit</translation>
    </message>
    <message>
        <source>フォルダマネージャ</source>
        <translation>Folder manager</translation>
    </message>
    <message>
        <source>【画像ファイル】</source>
        <translation>[Picture files]</translation>
    </message>
    <message>
        <source>ファイルマネージャ</source>
        <translation>File manager</translation>
    </message>
    <message>
        <source>連番リネーム</source>
        <translation>Sequential rename</translation>
    </message>
    <message>
        <source>フォルダ一覧</source>
        <translation>Folder list</translation>
    </message>
    <message>
        <source>フォルダ名から開きます。フォルダを選択してください。</source>
        <translation>Open by folder: choose a folder</translation>
    </message>
    <message>
        <source>デバイスの用意が出来ていません！</source>
        <translation>The device is not ready!</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>NameConversion</name>
    <message>
        <source>UTF-8に変換…</source>
        <translation>Convert to UTF-8…</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>名前をUTF-8に変換…</source>
        <translation>Convert names to UTF-8…</translation>
    </message>
    <message>
        <source>名前をUTF-8に変換</source>
        <translation>Convert names to UTF-8</translation>
    </message>
    <message>
        <source>…ほか %1 件</source>
        <translation>…and %1 more</translation>
    </message>
    <message>
        <source>Shift-JISとしても読めない名前（そのままにします）：%1 件</source>
        <translation>Names that are not Shift-JIS either (left as they are): %1</translation>
    </message>
    <message>
        <source>サブフォルダの中も変換する</source>
        <translation>Also convert inside sub-folders</translation>
    </message>
    <message>
        <source>このフォルダには、UTF-8に変換できる名前がありません。</source>
        <translation>This folder has no names that can be converted to UTF-8.</translation>
    </message>
    <message>
        <source>名前をUTF-8に変換できません</source>
        <translation>Cannot convert the names to UTF-8</translation>
    </message>
    <message>
        <source>フォルダ「%1」：</source>
        <translation>Folder &quot;%1&quot;: </translation>
    </message>
    <message>
        <source>このフォルダには、終わっていない名前の変更の記録があります。</source>
        <translation>This folder holds the record of an unfinished renaming.</translation>
    </message>
    <message>
        <source>名前は元のままです。</source>
        <translation>The names are unchanged.</translation>
    </message>
    <message>
        <source>一部のフォルダでは、名前がUTF-8に変換されたままです。</source>
        <translation>In some folders the names remain converted to UTF-8.</translation>
    </message>
    <message>
        <source>一部の名前が一時的な名前のまま残っています。
次にそのフォルダを開くと、最後まで変換するか元の名前に戻すかを選べます。</source>
        <translation>Some names remain temporary names.
When you next open that folder, you can finish the conversion or restore the old names.</translation>
    </message>
    <message>
        <source>確認（名前の変換を元に戻す）</source>
        <translation>Confirm (undo the name conversion)</translation>
    </message>
    <message>
        <source>「%1」が変換の後に変わったか、なくなっています。</source>
        <translation>&quot;%1&quot; has changed or is gone since the conversion.</translation>
    </message>
    <message>
        <source>名前の変換の復旧</source>
        <translation>Recover the name conversion</translation>
    </message>
    <message>
        <source>名前の変換の取り消しの復旧</source>
        <translation>Recover the undo of the name conversion</translation>
    </message>
    <message>
        <source>名前の変換を復旧できません</source>
        <translation>Cannot recover the name conversion</translation>
    </message>
    <message numerus="yes">
        <source>文字コードの異なる名前が %n 件あります</source>
        <translation>
            <numerusform>%n name is in another encoding</numerusform>
            <numerusform>%n names are in another encoding</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 件の名前をUTF-8に変換しました</source>
        <translation>
            <numerusform>%n name converted to UTF-8</numerusform>
            <numerusform>%n names converted to UTF-8</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>次の %n 件の名前を、Shift-JIS（CP932）として読んでUTF-8の名前に変えます。
変換の後も「元に戻す」で元の名前に戻せます。</source>
        <translation>
            <numerusform>The following name will be read as Shift-JIS (CP932) and renamed to UTF-8.
Undo gives it its old name back afterwards.</numerusform>
            <numerusform>The following %n names will be read as Shift-JIS (CP932) and renamed to UTF-8.
Undo gives them their old names back afterwards.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>直前の変換を取り消して、%n 件の名前を元の名前に戻します。</source>
        <translation>
            <numerusform>The last conversion will be undone and %n name given its old name back.</numerusform>
            <numerusform>The last conversion will be undone and %n names given their old names back.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>このフォルダの名前のUTF-8への変換（%n 件）が途中で止まっています。（%1 件は新しい名前です）

「はい」：最後まで変換します。
「いいえ」：すべて元の名前に戻します。
「キャンセル」：今は何もしません。</source>
        <translation>
            <numerusform>The conversion of %n name to UTF-8 in this folder stopped part-way. (New names so far: %1.)

Yes: finish the conversion.
No: give every name its old name back.
Cancel: do nothing now.</numerusform>
            <numerusform>The conversion of %n names to UTF-8 in this folder stopped part-way. (New names so far: %1.)

Yes: finish the conversion.
No: give every name its old name back.
Cancel: do nothing now.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>このフォルダで、名前の変換の取り消し（%n 件）が途中で止まっています。（%1 件は元の名前に戻っています）

「はい」：取り消しを最後まで行い、すべて元の名前に戻します。
「いいえ」：取り消しをやめ、すべてUTF-8の名前のままにします。
「キャンセル」：今は何もしません。</source>
        <translation>
            <numerusform>The undo of a name conversion in this folder (%n name) stopped part-way. (Old names back so far: %1.)

Yes: finish the undo and give every name its old name back.
No: stop the undo and keep every UTF-8 name.
Cancel: do nothing now.</numerusform>
            <numerusform>The undo of a name conversion in this folder (%n names) stopped part-way. (Old names back so far: %1.)

Yes: finish the undo and give every name its old name back.
No: stop the undo and keep every UTF-8 name.
Cancel: do nothing now.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PrintCorrection</name>
    <message>
        <source>印刷位置の補正用紙&#x3000;プリンター：%1</source>
        <translation>Print position calibration sheet  Printer: %1</translation>
    </message>
    <message>
        <source>１．上の定規と左の定規の 0 から 150 までの長さを、定規で測ってください。</source>
        <translation>1. With a ruler, measure the top and left scales from 0 to 150.</translation>
    </message>
    <message>
        <source>２．十字の中心が、本来の位置から横と縦に何 mm ずれているかを測ってください。</source>
        <translation>2. Measure how many mm the centre of the cross is off its place, across and down.</translation>
    </message>
    <message>
        <source>&#x3000;&#x3000;本来の位置：用紙の左端から %1 mm、上端から %2 mm</source>
        <translation>    Its place: %1 mm from the left edge of the paper, %2 mm from the top edge</translation>
    </message>
    <message>
        <source>&#x3000;&#x3000;（右と下へのずれはプラス、左と上へのずれはマイナス）</source>
        <translation>    (right and down are plus, left and up are minus)</translation>
    </message>
    <message>
        <source>３．測った値を「印刷位置の補正」の窓に入力して、保存してください。</source>
        <translation>3. Enter what you measured in the “Print position” window and save it.</translation>
    </message>
    <message>
        <source>印刷位置の補正</source>
        <translation>Print position</translation>
    </message>
    <message>
        <source>プリンター：%1</source>
        <translation>Printer: %1</translation>
    </message>
    <message>
        <source>プリンターが見つかりません。
プリンターが設定されているか、印刷システムが動いているかを確かめてください。</source>
        <translation>No printer was found.
Check that a printer is set up and the printing system is running.</translation>
    </message>
    <message>
        <source>「%1」には数値を入力してください。</source>
        <translation>Enter a number for “%1”.</translation>
    </message>
    <message>
        <source>補正値が範囲を超えています。
ずれは±10 mm 以内、倍率は 0.9 から 1.1 までにしてください。
測った値をもう一度確かめてください。</source>
        <translation>The correction is out of range.
Offsets must be within ±10 mm and scales between 0.9 and 1.1.
Check what you measured again.</translation>
    </message>
    <message>
        <source>現在の補正：横 %1 mm × %2、縦 %3 mm × %4</source>
        <translation>Current correction: across %1 mm × %2, down %3 mm × %4</translation>
    </message>
    <message>
        <source>印刷位置の補正用紙</source>
        <translation>Print position calibration sheet</translation>
    </message>
    <message>
        <source>補正用紙を印刷し、定規と十字を測って入力してください。
（右と下へのずれはプラス、左と上へのずれはマイナス）</source>
        <translation>Print the calibration sheet, measure its scales and cross, and enter them.
(right and down are plus, left and up are minus)</translation>
    </message>
    <message>
        <source>補正用紙を印刷</source>
        <translation>Print calibration sheet</translation>
    </message>
    <message>
        <source>上の定規（150 mm）の長さ（mm）</source>
        <translation>Top scale (150 mm) measures (mm)</translation>
    </message>
    <message>
        <source>左の定規（150 mm）の長さ（mm）</source>
        <translation>Left scale (150 mm) measures (mm)</translation>
    </message>
    <message>
        <source>十字の横のずれ（mm）</source>
        <translation>Cross, offset across (mm)</translation>
    </message>
    <message>
        <source>十字の縦のずれ（mm）</source>
        <translation>Cross, offset down (mm)</translation>
    </message>
    <message>
        <source>補正を保存</source>
        <translation>Save correction</translation>
    </message>
    <message>
        <source>補正なしに戻す</source>
        <translation>No correction</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>上の定規の長さ</source>
        <translation>Top scale</translation>
    </message>
    <message>
        <source>左の定規の長さ</source>
        <translation>Left scale</translation>
    </message>
    <message>
        <source>十字の横のずれ</source>
        <translation>Cross offset across</translation>
    </message>
    <message>
        <source>十字の縦のずれ</source>
        <translation>Cross offset down</translation>
    </message>
    <message>
        <source>補正を保存しました。次の印刷から使われます。</source>
        <translation>Correction saved. It is used from the next print on.</translation>
    </message>
    <message>
        <source>補正をなくしました。</source>
        <translation>Correction removed.</translation>
    </message>
    <message>
        <source>プリンターの設定...</source>
        <translation>Printer setup…</translation>
    </message>
    <message>
        <source>印刷位置の補正...</source>
        <translation>Print position…</translation>
    </message>
    <message>
        <source>プリンターの設定（右クリック：印刷位置の補正）</source>
        <translation>Printer setup (right-click: print position)</translation>
    </message>
    <message>
        <source>プリンター設定</source>
        <translation>Printer setup</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>プリンター設定 － %1</source>
        <translation>Printer setup - %1</translation>
    </message>
    <message>
        <source>印刷エラー</source>
        <translation>Printing error</translation>
    </message>
    <message>
        <source>プリンターが見つからないため、印刷できませんでした。
プリンターが設定されているか、印刷システムが動いているかを確かめてください。</source>
        <translation>Nothing was printed because no printer was found.
Check that a printer is set up and the printing system is running.</translation>
    </message>
    <message>
        <source>プリンター「%1」で印刷を始められませんでした。</source>
        <translation>Printing could not start on the printer “%1”.</translation>
    </message>
    <message>
        <source>プリンター「%1」が印刷ジョブを受け付けませんでした。</source>
        <translation>The printer “%1” did not accept the print job.</translation>
    </message>
    <message>
        <source>プリンター「%1」は停止しています。
印刷ジョブは待ち行列に残り、プリンターが再開されるまで印刷されません。</source>
        <translation>The printer “%1” is stopped.
The print job stays in the queue and is not printed until the printer is resumed.</translation>
    </message>
    <message>
        <source>プリンター「%1」の印刷ジョブは保留されています。
保留が解除されるまで印刷されません。</source>
        <translation>The print job on the printer “%1” is held.
It is not printed until it is released.</translation>
    </message>
    <message>
        <source>プリンター「%1」の印刷ジョブは中止されました。</source>
        <translation>The print job on the printer “%1” was cancelled.</translation>
    </message>
    <message>
        <source>プリンター「%1」への印刷データを作れませんでした。</source>
        <translation>The print data for the printer “%1” could not be made.</translation>
    </message>
    <message>
        <source>プリンター「%1」の印刷システムが応答しません。</source>
        <translation>The print system of the printer “%1” does not answer.</translation>
    </message>
    <message>
        <source>

同じ内容をPDFファイルとして保存しますか？</source>
        <translation>

Save the same pages as a PDF file?</translation>
    </message>
    <message>
        <source>印刷内容をPDFファイルとして保存します。</source>
        <translation>Save the print as a PDF file</translation>
    </message>
    <message>
        <source>PDFファイル(PDF)</source>
        <translation>PDF files (PDF)</translation>
    </message>
    <message>
        <source>PDFファイル「%1」を保存できませんでした。</source>
        <translation>The PDF file “%1” could not be saved.</translation>
    </message>
    <message>
        <source>「%1」は既にあります。
置き換えますか？</source>
        <translation>“%1” already exists.
Replace it?</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>印刷システムが応答しないため、印刷できませんでした。</source>
        <translation>Nothing was printed because the print system does not answer.</translation>
    </message>
</context>
<context>
    <name>Rename</name>
    <message>
        <source>連番リネーム</source>
        <translation>Sequential rename</translation>
    </message>
    <message>
        <source>画像をクリックして、画像を選択してください。ファイルの順番を変更後リネームすることができます。</source>
        <translation>Click pictures to select them. Change their order, then rename them.</translation>
    </message>
    <message>
        <source>並び替え</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>から連番にてリネーム</source>
        <translation>numbered in order</translation>
    </message>
    <message>
        <source>番号の桁数</source>
        <translation>Digits</translation>
    </message>
    <message>
        <source>拡張子は小文字</source>
        <translation>Lower-case ext.</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>一つ後ろへ</source>
        <translation>One later</translation>
    </message>
    <message>
        <source>一つ前へ</source>
        <translation>One earlier</translation>
    </message>
    <message>
        <source>最後へ</source>
        <translation>To the end</translation>
    </message>
    <message>
        <source>最初へ</source>
        <translation>To the start</translation>
    </message>
    <message>
        <source>順番を逆に</source>
        <translation>Reverse the order</translation>
    </message>
    <message>
        <source>このフォルダには、設定印刷ウイザードにて使用中のファイルが存在します。
設定印刷ウイザード上のファイルをクリアした後、実行できます。</source>
        <translation>This folder holds files the layout print wizard is using.
Clear the wizard&apos;s pictures first.</translation>
    </message>
    <message>
        <source>連番リネームを実行出来ません</source>
        <translation>Sequential rename cannot start</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>ファイルの番号が規定値を越えています。</source>
        <translation>The file numbers go beyond the digits allowed.</translation>
    </message>
    <message>
        <source>リネームできません</source>
        <translation>Cannot rename</translation>
    </message>
    <message>
        <source>確認（リネームの実行）</source>
        <translation>Confirm (rename)</translation>
    </message>
    <message>
        <source>ファイルのリネームを実行します。元のファイル名は残りませんので注意してください。

新しいファイル名は &apos;%1&apos; から連番にてリネームされます。</source>
        <translation>The files will be renamed. Note that their old names are not kept.

The new names are numbered in sequence from &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>「%1」という名前のものがすでにあります。</source>
        <translation>Something named “%1” already exists.</translation>
    </message>
    <message>
        <source>「%1」が見つかりません。</source>
        <translation>“%1” cannot be found.</translation>
    </message>
    <message>
        <source>新しい名前「%1」が重なります。</source>
        <translation>The new name “%1” would be used twice.</translation>
    </message>
    <message>
        <source>「%1」はファイル名に使えません。</source>
        <translation>“%1” cannot be used as a file name.</translation>
    </message>
    <message>
        <source>ファイル名に「/」は使えません。</source>
        <translation>A file name cannot contain “/”.</translation>
    </message>
    <message>
        <source>「%1」が二度並んでいます。</source>
        <translation>“%1” is listed twice.</translation>
    </message>
    <message>
        <source>このフォルダには書き込めません。</source>
        <translation>This folder cannot be written to.</translation>
    </message>
    <message>
        <source>フォルダを読めません。</source>
        <translation>The folder cannot be read.</translation>
    </message>
    <message>
        <source>このフォルダには、終わっていない連番リネームの記録があります。</source>
        <translation>This folder holds the record of an unfinished sequential rename.</translation>
    </message>
    <message>
        <source>「%1」の名前を変えられませんでした（%2）。</source>
        <translation>“%1” could not be renamed (%2).</translation>
    </message>
    <message>
        <source>ファイル名は元のままです。</source>
        <translation>The file names are as they were.</translation>
    </message>
    <message>
        <source>一部のファイルが一時的な名前のまま残っています。
次にこのフォルダを開くと、最後までリネームするか元の名前に戻すかを選べます。</source>
        <translation>Some files are left with temporary names.
The next time this folder opens, you can finish the rename or go back to the old names.</translation>
    </message>
    <message>
        <source>連番リネームの復旧</source>
        <translation>Recover sequential rename</translation>
    </message>
    <message>
        <source>連番リネームの取り消しの復旧</source>
        <translation>Recovering an undo of a sequential rename</translation>
    </message>
    <message>
        <source>連番リネームを復旧できません</source>
        <translation>Sequential rename cannot be recovered</translation>
    </message>
    <message>
        <source>このフォルダの連番リネームの記録（.kestrov-rename-journal）を読めません。
ファイルには何もしていません。</source>
        <translation>The record of this folder&apos;s sequential rename (.kestrov-rename-journal) cannot be read.
Nothing was done to the files.</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>確認（リネームを元に戻す）</source>
        <translation>Confirm (undo rename)</translation>
    </message>
    <message>
        <source>元に戻せません</source>
        <translation>Cannot undo</translation>
    </message>
    <message>
        <source>「%1」がリネームの後に変わったか、なくなっています。</source>
        <translation>“%1” has changed or gone since the rename.</translation>
    </message>
    <message>
        <source>連番リネーム&#x3000;作動中</source>
        <translation>Sequential rename (active)</translation>
    </message>
    <message numerus="yes">
        <source>%n枚&#x3000;Page&#x3000;%1 / %2</source>
        <translation>
            <numerusform>%n file  Page %1 / %2</numerusform>
            <numerusform>%n files  Page %1 / %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>このフォルダの連番リネーム（%n個のファイル）が途中で止まっています。（%1個は新しい名前です）

「はい」：最後までリネームします。
「いいえ」：すべて元のファイル名に戻します。
「キャンセル」：今は何もしません。</source>
        <translation>
            <numerusform>A sequential rename of this folder (%n file) stopped halfway. (New names so far: %1.)

“Yes”: finish the rename.
“No”: give every file its old name back.
“Cancel”: do nothing now.</numerusform>
            <numerusform>A sequential rename of this folder (%n files) stopped halfway. (New names so far: %1.)

“Yes”: finish the rename.
“No”: give every file its old name back.
“Cancel”: do nothing now.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>このフォルダで、連番リネームの取り消し（%n個のファイル）が途中で止まっています。（%1個は元の名前に戻っています）

「はい」：取り消しを最後まで行い、すべて元の名前に戻します。
「いいえ」：取り消しをやめ、すべて連番の名前のままにします。
「キャンセル」：今は何もしません。</source>
        <translation>
            <numerusform>An undo of a sequential rename (%n file) in this folder was stopped part-way. (Old names back so far: %1.)

“Yes”: finish the undo, giving every file its old name back.
“No”: give up the undo, keeping every file&apos;s numbered name.
“Cancel”: do nothing for now.</numerusform>
            <numerusform>An undo of a sequential rename (%n files) in this folder was stopped part-way. (Old names back so far: %1.)

“Yes”: finish the undo, giving every file its old name back.
“No”: give up the undo, keeping every file&apos;s numbered name.
“Cancel”: do nothing for now.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>直前の連番リネームを取り消して、%n個のファイルを元の名前に戻します。</source>
        <translation>
            <numerusform>The last sequential rename is undone and %n file gets its old name back.</numerusform>
            <numerusform>The last sequential rename is undone and %n files get their old names back.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>ファイルの削除の確認</source>
        <translation>Confirm file delete</translation>
    </message>
    <message>
        <source>ファイルの上書きの確認</source>
        <translation>Confirm file replace</translation>
    </message>
    <message>
        <source>フォルダの上書きの確認</source>
        <translation>Confirm folder replace</translation>
    </message>
    <message>
        <source>フォルダ「%1」とその中のすべての項目をごみ箱に移動しますか？</source>
        <translation>Move the folder “%1” and everything in it to the trash?</translation>
    </message>
    <message>
        <source>フォルダ「%1」とその中のすべての項目を完全に削除しますか？
削除すると元に戻すことはできません。</source>
        <translation>Delete the folder “%1” and everything in it for good?
This cannot be undone.</translation>
    </message>
    <message>
        <source>「%1」をごみ箱に移動しますか？</source>
        <translation>Move “%1” to the trash?</translation>
    </message>
    <message>
        <source>「%1」を完全に削除しますか？
削除すると元に戻すことはできません。</source>
        <translation>Delete “%1” for good?
This cannot be undone.</translation>
    </message>
    <message>
        <source>コピー先には既に「%1」という名前のファイルがあります。
このファイルを置き換えますか？

「はい」：置き換える&#x3000;「いいえ」：このファイルは飛ばす&#x3000;「キャンセル」：中止</source>
        <translation>The destination already has a file named “%1”.
Replace it?

“Yes”: replace   “No”: skip this file   “Cancel”: stop</translation>
    </message>
    <message>
        <source>移動先には既に「%1」という名前のファイルがあります。
このファイルを置き換えますか？

「はい」：置き換える&#x3000;「いいえ」：このファイルは飛ばす&#x3000;「キャンセル」：中止</source>
        <translation>The destination already has a file named “%1”.
Replace it?

“Yes”: replace   “No”: skip this file   “Cancel”: stop</translation>
    </message>
    <message>
        <source>コピー先には既に「%1」という名前のフォルダがあります。
二つのフォルダの中身を一つにまとめ、同じ名前のファイルは置き換えますか？
置き換えられるファイルはごみ箱に移すので、後から元に戻せます。

「はい」：まとめる&#x3000;「いいえ」：このフォルダは飛ばす&#x3000;「キャンセル」：中止</source>
        <translation>The destination already has a folder named “%1”.
Merge the two folders, replacing files of the same name?
The files replaced go to the trash, from where they can be restored.

“Yes”: merge   “No”: skip this folder   “Cancel”: stop</translation>
    </message>
    <message>
        <source>移動先には既に「%1」という名前のフォルダがあります。
二つのフォルダの中身を一つにまとめ、同じ名前のファイルは置き換えますか？
置き換えられるファイルはごみ箱に移すので、後から元に戻せます。

「はい」：まとめる&#x3000;「いいえ」：このフォルダは飛ばす&#x3000;「キャンセル」：中止</source>
        <translation>The destination already has a folder named “%1”.
Merge the two folders, replacing files of the same name?
The files replaced go to the trash, from where they can be restored.

“Yes”: merge   “No”: skip this folder   “Cancel”: stop</translation>
    </message>
    <message>
        <source>ファイルの移動エラー</source>
        <translation>Error moving files</translation>
    </message>
    <message>
        <source>ファイルのコピーエラー</source>
        <translation>Error copying files</translation>
    </message>
    <message>
        <source>ファイルの削除エラー</source>
        <translation>Error deleting files</translation>
    </message>
    <message>
        <source>名前の変更エラー</source>
        <translation>Error renaming</translation>
    </message>
    <message>
        <source>「%1」を移動できませんでした。</source>
        <translation>“%1” could not be moved.</translation>
    </message>
    <message>
        <source>移動元のファイルはそのまま残っています。</source>
        <translation>The files are still where they were.</translation>
    </message>
    <message>
        <source>「%1」をコピーできませんでした。</source>
        <translation>“%1” could not be copied.</translation>
    </message>
    <message>
        <source>コピー元のファイルはそのまま残っています。</source>
        <translation>The original files are unchanged.</translation>
    </message>
    <message>
        <source>「%1」の名前を変更できませんでした。</source>
        <translation>“%1” could not be renamed.</translation>
    </message>
    <message>
        <source>ファイルは元の名前のまま残っています。</source>
        <translation>The file keeps its old name.</translation>
    </message>
    <message>
        <source>「%1」をごみ箱に移動できませんでした。</source>
        <translation>“%1” could not be moved to the trash.</translation>
    </message>
    <message>
        <source>ファイルは元の場所に残っています。</source>
        <translation>The file is still where it was.</translation>
    </message>
    <message>
        <source>「%1」を削除できませんでした。</source>
        <translation>“%1” could not be deleted.</translation>
    </message>
    <message>
        <source>問題のあった項目：「%1」</source>
        <translation>Item with the problem: “%1”</translation>
    </message>
    <message>
        <source>ディスクの空き領域が足りません。</source>
        <translation>There is not enough free space on the disk.</translation>
    </message>
    <message>
        <source>アクセスが拒否されました。このファイルまたはフォルダを変更する権限がありません。</source>
        <translation>Access denied. You have no permission to change this file or folder.</translation>
    </message>
    <message>
        <source>ディスクが書き込み禁止になっています。</source>
        <translation>The disk is write-protected.</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダが見つかりません。移動されたか、削除された可能性があります。</source>
        <translation>The file or folder cannot be found. It may have been moved or deleted.</translation>
    </message>
    <message>
        <source>ディスクを読み書きできません。メディアが取り出されたか、壊れている可能性があります。</source>
        <translation>The disk cannot be read or written. The medium may have been removed or be damaged.</translation>
    </message>
    <message>
        <source>ファイル名またはパスが長すぎます。</source>
        <translation>The file name or path is too long.</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダが使用中です。</source>
        <translation>The file or folder is in use.</translation>
    </message>
    <message>
        <source>このディスクでは使えない文字がファイル名に含まれています。</source>
        <translation>The file name holds characters this disk cannot store.</translation>
    </message>
    <message>
        <source>フォルダの階層が深すぎます。</source>
        <translation>The folders are nested too deeply.</translation>
    </message>
    <message>
        <source>予期しないエラーが発生しました（エラー番号 %1）。</source>
        <translation>An unexpected error occurred (error number %1).</translation>
    </message>
    <message>
        <source>移動元から削除できないため、移動できません。%1</source>
        <translation>It cannot be moved, because it cannot be removed from where it is. %1</translation>
    </message>
    <message>
        <source>移動元からすべての項目を削除することはできませんでした。%1</source>
        <translation>Not everything could be removed from where it was. %1</translation>
    </message>
    <message>
        <source>移動先に作ったコピーは取り除きました。ファイルは移動元にだけ残っています。</source>
        <translation>The copy made at the destination was removed. The files are only where they were.</translation>
    </message>
    <message>
        <source>移動先に作ったコピーも取り除けなかったため、ファイルは移動元と移動先の両方にあります。</source>
        <translation>The copy at the destination could not be removed either, so the files are in both places.</translation>
    </message>
    <message>
        <source>移動先のファイルは置き換えられ、移動元のファイルもそのまま残っています。</source>
        <translation>The file at the destination was replaced, and the original is still where it was.</translation>
    </message>
    <message>
        <source>すべての項目は移動先「%1」にコピーされています。</source>
        <translation>Everything has been copied to “%1”.</translation>
    </message>
    <message>
        <source>移動元には中身のないフォルダが残っています。</source>
        <translation>Empty folders are left where they were.</translation>
    </message>
    <message>
        <source>次の項目は移動元にも残っています：</source>
        <translation>These items are also still where they were:</translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>ほか %1 項目</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>元のファイルと同じ場所に同じ名前が指定されています。</source>
        <translation>The same name in the same place as the original was given.</translation>
    </message>
    <message>
        <source>指定された先のフォルダが、元のフォルダの中にあります。</source>
        <translation>The destination folder is inside the original folder.</translation>
    </message>
    <message>
        <source>同じ名前のファイルまたはフォルダが既にあります。別の名前を指定してください。</source>
        <translation>A file or folder of the same name already exists. Give another name.</translation>
    </message>
    <message>
        <source>移動先に同じ名前のファイルがあるため、フォルダを置くことができません。</source>
        <translation>The folder cannot be put there because a file of the same name is there.</translation>
    </message>
    <message>
        <source>移動先に同じ名前のフォルダがあるため、ファイルを置くことができません。</source>
        <translation>The file cannot be put there because a folder of the same name is there.</translation>
    </message>
    <message>
        <source>書き込んだファイルの大きさが元のファイルと一致しません。</source>
        <translation>The file written is not the same size as the original.</translation>
    </message>
    <message>
        <source>このディスクにはごみ箱を作成できません。</source>
        <translation>No trash can be made on this disk.</translation>
    </message>
    <message>
        <source>通常のファイルでもフォルダでもない項目は扱えません。</source>
        <translation>Items that are neither files nor folders cannot be handled.</translation>
    </message>
    <message>
        <source>操作の指定が正しくありません。</source>
        <translation>The operation asked for is not valid.</translation>
    </message>
    <message>
        <source>ファイルの移動</source>
        <translation>Moving files</translation>
    </message>
    <message>
        <source>ファイルのコピー</source>
        <translation>Copying files</translation>
    </message>
    <message>
        <source>ファイルの削除</source>
        <translation>Deleting files</translation>
    </message>
    <message>
        <source>名前の変更</source>
        <translation>Renaming</translation>
    </message>
    <message>
        <source>「%1」を移動しています…</source>
        <translation>Moving “%1”…</translation>
    </message>
    <message>
        <source>「%1」をコピーしています…</source>
        <translation>Copying “%1”…</translation>
    </message>
    <message>
        <source>「%1」を削除しています…</source>
        <translation>Deleting “%1”…</translation>
    </message>
    <message>
        <source>「%1」をごみ箱に移動しています…</source>
        <translation>Moving “%1” to the trash…</translation>
    </message>
    <message>
        <source>「%1」の名前を変更しています…</source>
        <translation>Renaming “%1”…</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1のプロパティ</source>
        <translation>Properties of %1</translation>
    </message>
    <message>
        <source>名前：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>場所：</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>サイズ：</source>
        <translation>Size:</translation>
    </message>
    <message numerus="yes">
        <source>%1 バイト</source>
        <translation>
            <numerusform>%1 byte</numerusform>
            <numerusform>%1 bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>画像の大きさ：</source>
        <translation>Picture size:</translation>
    </message>
    <message>
        <source>%1 × %2 ピクセル</source>
        <translation>%1 × %2 pixels</translation>
    </message>
    <message>
        <source>（読み込めません）</source>
        <translation>(cannot be read)</translation>
    </message>
    <message>
        <source>更新日時：</source>
        <translation>Modified:</translation>
    </message>
    <message>
        <source>読み取り専用：</source>
        <translation>Read-only:</translation>
    </message>
    <message>
        <source>はい</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>いいえ</source>
        <translation>No</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ペイントで開く</source>
        <translation>Open in Paint</translation>
    </message>
    <message>
        <source>画像を編集するプログラムが見つからないため、ペイントで開くことができません。
kolourpaint などの画像編集ソフトをインストールしてください。</source>
        <translation>No picture editor was found, so the picture cannot be opened in Paint.
Install a picture editor such as kolourpaint.</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>フォルダ「%1」が見つかりません。
フォルダ名を確認してください。</source>
        <translation>The folder “%1” cannot be found.
Check the folder&apos;s name.</translation>
    </message>
    <message>
        <source>ホーム</source>
        <translation>Home</translation>
    </message>
</context>
<context>
    <name>Slideshow</name>
    <message>
        <source>スライドショー   </source>
        <translation>Slideshow   </translation>
    </message>
    <message>
        <source>インターバル</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>画像サイズが画面より小さい時は原寸表示</source>
        <translation>Small pictures at natural size</translation>
    </message>
    <message>
        <source>%1時%2分</source>
        <translation>%1:%2</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>&#x3000;&#x3000;右クリック:ポップアップメニュー</source>
        <translation>    Right-click: pop-up menu</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>保存(&amp;S）</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>名前の変更(&amp;N）</source>
        <translation>Re&amp;name</translation>
    </message>
    <message>
        <source>移動(&amp;T)</source>
        <translation>&amp;Move</translation>
    </message>
    <message>
        <source>移動（&amp;T)</source>
        <translation>&amp;Move</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>ペイントで開く</source>
        <translation>Open in Paint</translation>
    </message>
    <message>
        <source>プロパティ(&amp;R)</source>
        <translation>P&amp;roperties</translation>
    </message>
    <message>
        <source>画像を設定印刷ウイザードへ送る</source>
        <translation>Send to the layout print wizard</translation>
    </message>
    <message>
        <source>画像ファイル(BMP,JPG,GIF)</source>
        <translation>Pictures (BMP, JPG, GIF)</translation>
    </message>
    <message>
        <source>%1&#x3000;を保存します。</source>
        <translation>Save %1</translation>
    </message>
    <message>
        <source>%1&#x3000;をリネームします。</source>
        <translation>Rename %1</translation>
    </message>
    <message>
        <source>%1&#x3000;を移動します。</source>
        <translation>Move %1</translation>
    </message>
    <message>
        <source>このファイルは、設定印刷ウイザードにて使用中のため、現在削除することはできません。</source>
        <translation>The layout print wizard is using this file, so it cannot be deleted now.</translation>
    </message>
    <message>
        <source>削除できません</source>
        <translation>Cannot delete</translation>
    </message>
    <message>
        <source>プロパティが表示できませんでした</source>
        <translation>The properties could not be shown</translation>
    </message>
    <message>
        <source>Kestrovフォトアルバム</source>
        <translation>Kestrov Photo Album</translation>
    </message>
    <message>
        <source>画像数が20枚に達しています。</source>
        <translation>The wizard already holds 20 pictures.</translation>
    </message>
</context>
<context>
    <name>Wizard</name>
    <message>
        <source>設定印刷ウイザード</source>
        <translation>Layout print wizard</translation>
    </message>
    <message>
        <source>↑選択済画像数 %1/20</source>
        <translation>↑ Pictures sent %1/20</translation>
    </message>
    <message>
        <source>画像を右クリックして、ポュプアップメニューの「画像を設定印刷ウイザードに送る」にて画像を設定印刷ウイザードに送ってください。最大20枚まで送れます。</source>
        <translation>Right-click a picture and choose “Send to the layout print wizard” in the pop-up menu. Up to 20 pictures can be sent.</translation>
    </message>
    <message>
        <source>設定印刷ウイザード上に画像がありません！</source>
        <translation>The layout print wizard has no pictures!</translation>
    </message>
    <message>
        <source>配置・画像サイズ(単位mm）</source>
        <translation>Position and size (mm)</translation>
    </message>
    <message>
        <source>左端</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>上端</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>W</translation>
    </message>
    <message>
        <source>高さ</source>
        <translation>H</translation>
    </message>
    <message>
        <source>用紙サイズ</source>
        <translation>Paper</translation>
    </message>
    <message>
        <source>Ａ４</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>Ｂ５</source>
        <translation>B5</translation>
    </message>
    <message>
        <source>はがき</source>
        <translation>Card</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>Tall</translation>
    </message>
    <message>
        <source>設定印刷ウイザードの使い方</source>
        <translation>How to use the layout print wizard</translation>
    </message>
    <message>
        <source>&#x3000;***&#x3000;はがき印刷時の注意&#x3000;***&#x3000;&#x3000;はがきはサイズが小さいためプリンターの性能による画像の配置ずれが目立ちます。画像は心持ち左側に寄せボトム寄りに引いた線より上に画像を配置することをお勧め致します。はがきの横置きはできません。</source>
        <translation> *** Printing postcards ***  On small postcards the printer&apos;s own offsets show more. Place pictures a little to the left and above the line near the bottom. Postcards cannot be landscape.</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>BMP 保存</source>
        <translation>Save
BMP</translation>
    </message>
    <message>
        <source>PDFで保存</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>設定印刷ウイザードのカタログ印刷（A5）</source>
        <translation>Catalogue print of the wizard (A5)</translation>
    </message>
    <message>
        <source>画像ファイル(BMP)</source>
        <translation>Pictures (BMP)</translation>
    </message>
    <message>
        <source>画像プレビューをBMP保存します。</source>
        <translation>Save the preview as BMP</translation>
    </message>
    <message>
        <source>BMPにて保存してください</source>
        <translation>Please save as BMP</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>「%1」を保存できませんでした。
%2</source>
        <translation>“%1” could not be saved.
%2</translation>
    </message>
    <message>
        <source>画像プレビューをPDF保存します。</source>
        <translation>Save the preview as PDF</translation>
    </message>
    <message>
        <source>PDFにて保存してください</source>
        <translation>Please save as PDF</translation>
    </message>
    <message>
        <source>次の画像を読み込めません。ファイルが移動・削除されていないか確認してください。
</source>
        <translation>These pictures cannot be read. Check that they have not been moved or deleted.
</translation>
    </message>
    <message>
        <source>設定印刷ウイザード上の画像をクリアーして、このウイザードを閉じます。</source>
        <translation>Clear the wizard&apos;s pictures and close the wizard.</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>WizardHelp</name>
    <message>
        <source>画像を枠内にドラッグドロップして画像の配置をして下さい。画像サイズの変更をしたいときは画像上で右クリックしながら右にドラックすると拡大、左で縮小します。</source>
        <translation>Drag pictures into the frame to place them. To change a picture&apos;s size, drag on it with the right button held: to the right to enlarge, to the left to shrink.</translation>
    </message>
    <message>
        <source>設定印刷ウイザードに画像を追加したい時は、いつでも設定印刷ウイザードに画像を追加することができます。</source>
        <translation>You can add pictures to the layout print wizard at any time.</translation>
    </message>
    <message>
        <source>設定印刷ウイザードに送った画像のアルバム印刷もできます。画像の配置後でも、最初の配置にてアルバム印刷（A5）します。</source>
        <translation>The pictures sent to the wizard can also be printed as an album. Even after you place them, the album print (A5) uses their first order.</translation>
    </message>
    <message>
        <source>正確な配置・サイズにて印刷したいときは、右のテキストボックスに直接入力し、右側にあるリターンボタンをクリックしてください。注意：高さには入力できません。</source>
        <translation>For an exact position and size, type them into the boxes on the right and click the return button beside them. Note: the height cannot be typed.</translation>
    </message>
    <message>
        <source>プリンターの性能により、多少のずれが生じます。ずれを考慮して配置しましょう。注意：画像が用紙サイズを超えると機種によってエラーが出るようです。</source>
        <translation>Printers place pictures a little off. Allow for it when you lay them out. Note: some printers report an error when a picture goes beyond the paper.</translation>
    </message>
    <message>
        <source>用紙上に配置した画像をBMP形式にて保存できます。きれいに配置できた時の記念に保存してみてはいかがでしょうか？</source>
        <translation>The pictures laid out on the paper can be saved as a BMP picture. Why not keep a layout you are pleased with?</translation>
    </message>
    <message>
        <source>ヒント：画像選択の際、印刷しようか迷った時は設定印刷ウイザードにとりあえず送ってしまいましょう。レイアウト時に使用するかどうか決めればいいことですので・・・。</source>
        <translation>Tip: when you are not sure whether to print a picture, send it to the wizard anyway. You can decide while laying out...</translation>
    </message>
    <message>
        <source>最後に、このソフトはフリーウェアです。自由にコピー・配布してください。Kestrovフォトアルバムをご利用いただき、ありがとうございました。&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;ちゃお！</source>
        <translation>Finally, this program is free software: copy and share it freely. Thank you for using Kestrov Photo Album.     Ciao!</translation>
    </message>
</context>
</TS>
